#pragma once
// Every feature's gateway requests, one adder per file; Site calls them all.
namespace sim {

class Gateway;

void AddEntryHandlers(Gateway& gateway);    // entry, role creation, tutorial steps
void AddPlayerHandlers(Gateway& gateway);   // player status
void AddQuizHandlers(Gateway& gateway);     // quiz state

inline void AddAllGatewayHandlers(Gateway& gateway)
{
    AddEntryHandlers(gateway);
    AddPlayerHandlers(gateway);
    AddQuizHandlers(gateway);
}

}  // namespace sim
