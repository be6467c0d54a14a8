#pragma once
// Where each part of the world is served: every portal and every game server on a host name of
// its own under ".localhost" (which reaches loopback without any resolver), all on the
// server's one port, as real portals sit on hosts of their own. Inside, a part's routes keep
// its prefix ("/91passport/AjaxAction/..."): the Host of a request names the part, and the
// links a part hands out name its host ("http://passport.91.localhost:P/AjaxAction/...").
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace sim {

class World;

class Hosts {
public:
    explicit Hosts(quint16 port = 0) : port_(port) {}
    // "http://passport.91.localhost:P" for the part of route prefix "91passport"; a game
    // server's id ("s1") is the prefix of its own host.
    QString url(const QString& prefix) const;
    quint16 port() const { return port_; }

    // The route prefix of the part a Host header names ("passport.91.localhost:P" gives
    // "91passport", "s2.sanguo.localhost" gives "s2"; the last label may be any); empty for no
    // part of the world.
    static QString prefixOf(const QByteArray& hostHeader);
    // The host name of a part ("passport.91.localhost").
    static QString hostName(const QString& prefix);
    // Every portal's route prefix.
    static QStringList portalPrefixes();

private:
    quint16 port_;
};

// The settings of section "UserInfo" a game client needs to play in this world: each portal's
// address and the values the portals prescribe, by the client's setting names.
std::vector<std::pair<QString, QString>> ClientSettings(const Hosts& hosts, const World& world);

}  // namespace sim
