#include "sim/SimWorld.h"

#include <cstdio>

int main()
{
    std::printf("quillmoor-sim %s\n", sim::Version());
    return 0;
}
