/*
 * Supplies the shared look: a font whose columns line up, and an icon painted in code, so no image
 * file is needed.
 */
#include "window/main/Looks.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPixmap>

QFont AlignedFont()
{
    // Worked out at the first call and then kept, so the QApplication must exist by then and later
    // changes of its font have no effect.
    static const QFont font = [] {
        // Its Latin letters are exactly half as wide as its Chinese characters (fonts-wqy-zenhei).
        const QString family = QStringLiteral("WenQuanYi Zen Hei Mono");
        if (!QFontDatabase::families().contains(family))
            return QFontDatabase::systemFont(QFontDatabase::FixedFont);
        QFont f(family);
        f.setStyleHint(QFont::TypeWriter);
        // An even pixel size keeps a Latin letter a whole number of pixels wide.
        const int pixels = QFontInfo(QApplication::font()).pixelSize();
        // Odd sizes go up by one and 12 is the least: 13 gives 14, 9 gives 12.
        f.setPixelSize(qMax(12, pixels + pixels % 2));
        return f;
    }();
    return font;
}

QIcon AppIcon()
{
    QIcon icon;
    // Each size is drawn separately rather than scaled; the letter takes three quarters of it, 48
    // pixels at 64.
    for (int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x8b, 0x1a, 0x1a));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 5.0, size / 5.0);
        QFont font = QApplication::font();
        font.setBold(true);
        font.setPixelSize(size * 3 / 4);
        painter.setFont(font);
        painter.setPen(QColor(0xf5, 0xd0, 0x6f));
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("Q"));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
