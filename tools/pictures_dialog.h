// The background of the saved-hand dialog "save.crd": a dark wooden board
// with a lighter inlaid frame, stretched over the whole dialog by the game.
#pragma once

#include <QImage>
#include <QPainter>
#include <cmath>

#include "pictures_textures.h"

namespace pictures {

inline QImage dialogBoard() {
    const int w = 285;  // the dialog's 4275 x 5130 twips at 15 twips a pixel
    const int h = 342;
    QImage board(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(board.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Grain running down the board, bent a little by noise.
            const double n = tileNoise(x * 0.6, y * 0.08, 32, 3, 41);
            const double grain = 0.5 + 0.5 * std::sin(x * 0.45 + n * 9.0);
            const double t = 0.55 * grain + 0.45 * n;
            const int r = static_cast<int>(70 + 55 * t);
            const int g = static_cast<int>(38 + 30 * t);
            const int b = static_cast<int>(18 + 14 * t);
            line[x] = qRgb(r, g, b);
        }
    }
    QPainter p(&board);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xd9, 0xb3, 0x6c), 3));
    p.drawRoundedRect(QRectF(4.5, 4.5, w - 9, h - 9), 6, 6);
    p.setPen(QPen(QColor(0x2a, 0x14, 0x08), 1));
    p.drawRoundedRect(QRectF(8.5, 8.5, w - 17, h - 17), 4, 4);
    return board;
}

}  // namespace pictures
