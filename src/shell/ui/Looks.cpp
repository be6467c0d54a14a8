/*
 * Picks a fixed-width font and paints the application icon in code, so no image file is read. Both
 * functions ask QApplication for its font, so the application object must exist before either is
 * called.
 */
#include "shell/ui/Looks.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>

QFont AlignedFont()
{
    // Chosen on the first call and kept, so a later change of the application font does not reach
    // it.
    static const QFont font = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* name : {"WenQuanYi Micro Hei Mono", "WenQuanYi Zen Hei Mono"}) {
            const QString family = QString::fromLatin1(name);
            if (families.contains(family)) {
                QFont f(family);
                f.setStyleHint(QFont::TypeWriter);
                f.setPointSizeF(QApplication::font().pointSizeF());
                return f;
            }
        }
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }();
    return font;
}

QIcon AppIcon()
{
    QIcon icon;
    for (int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x8b, 0x1a, 0x1a));
        painter.setPen(Qt::NoPen);
        // Shape and letter scale together: size 32 gets corners of radius 6.4 and a letter of 24
        // pixels.
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 5.0, size / 5.0);
        QFont font = QApplication::font();
        font.setBold(true);
        font.setPixelSize(size * 3 / 4);
        painter.setFont(font);
        painter.setPen(QColor(0xf5, 0xd0, 0x6f));
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("Q"));
        // Painting must end before the pixmap is handed on.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
