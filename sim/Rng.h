#pragma once
// A small seeded generator (splitmix64) whose whole state is one number, so a saved world goes
// on drawing exactly where it stopped.
#include <QString>
#include <QtGlobal>

namespace sim {

class Rng {
public:
    explicit Rng(quint64 seed = 1) : state_(seed) {}

    quint64 next()
    {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }   // [0, 1)

    // `bytes` random bytes as lower-case hexadecimal.
    QString hex(int bytes)
    {
        QString out;
        while (out.size() < bytes * 2)
            out += QString::number(next(), 16).rightJustified(16, u'0');
        return out.left(bytes * 2);
    }

    // A whole number from low to high, both included.
    int draw(int low, int high) { return low + static_cast<int>(next() % quint64(high - low + 1)); }

    quint64 state() const { return state_; }
    void setState(quint64 state) { state_ = state; }

private:
    quint64 state_;
};

// A stable hash of a text (FNV-1a over its UTF-16 units), to lay out things by name.
inline quint64 Fnv1a(const QString& text)
{
    quint64 h = 1469598103934665603ull;
    for (const QChar c : text) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace sim
