#pragma once
#include <QImage>
#include <QString>

#include <array>
#include <stdexcept>
#include <vector>

struct Program;

// A picture too small to hold the four digit cells.
struct OrcError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The captcha picture reduced to bits, as the recognizer compares it.
struct OrcBits {
    int width = 0;
    int height = 0;
    int threshold = 0;
    int background = 0;           // the grey level of more than half the pixels, or 0
    std::vector<quint8> grey;     // after the rare grey levels became the background
    std::vector<quint8> bits;     // 1: brighter than the threshold; after smoothing
    bool bit(int x, int y) const { return bits[size_t(y) * size_t(width) + size_t(x)] != 0; }
};

// Grey levels (0.299 R + 0.587 G + 0.114 B, halves to even), threshold 0.75 x sum / ((W-1)(H-1)),
// rare levels (10 pixels or fewer, counted as the picture changes) set to the background, bits
// above the threshold, then two smoothing passes: a pixel flips when all but one of its
// neighbours differ, then when all of them do.
OrcBits PrepareOrcBits(const QImage& picture);

// Reads the four digits of the gfan login captcha: each 8 x 10 cell's bit pattern is looked up
// exactly in the pattern table kept in Setting.ini, first the delivered table (section "gfan"),
// then the learned one (section "机锋"). A confirmed login teaches the learned table the
// patterns of its captcha.
class Orc {
public:
    static constexpr int CellLefts[4] = {3, 15, 27, 39};
    static constexpr int CellTop = 5;
    static constexpr int CellWidth = 8;
    static constexpr int CellHeight = 10;
    static constexpr int MinWidth = 39 + CellWidth;     // 47
    static constexpr int MinHeight = CellTop + CellHeight;   // 15

    explicit Orc(Program& p) : p_(p) {}

    // The picture box to read (kept by reference: the decoder draws into it later).
    void SetPic(const QImage* box) { box_ = box; }
    // The digits recognised, in cell order, 0 to 4 of them. Throws OrcError for a picture
    // without room for the cells.
    QString GetOrc();
    // Stores the four cell patterns of the current picture with the confirmed digits. Only a
    // text of exactly four digits teaches anything; returns whether it did.
    bool SetTrue(const QString& text);
    // Appends ";" + entry to the learned table unless the table holds it already.
    void SetIniNumber(const QString& entry);

    // The four cells' patterns: 80 characters of "1" (set bit) and "0", row by row.
    std::array<QString, 4> CellPatterns() const;

private:
    Program& p_;
    const QImage* box_ = nullptr;
};

// Where the tables live, and their entries: ";" + 80-character pattern + "," + digit.
inline const QString OrcKey = QStringLiteral("Orc");
inline const QString OrcDeliveredSection = QStringLiteral("gfan");
inline const QString OrcLearnedSection = QStringLiteral("机锋");

struct OrcEntry {
    QString pattern;
    QChar digit;
};
// The well-formed entries of a table text, in order (anything else is skipped).
std::vector<OrcEntry> ParseOrcTable(const QString& table);
