#pragma once
// The image data of a PNG: inflating the IDAT stream row by row, undoing the filters, Adam7,
// and turning samples into pixels. Used by LoadPNG, which has checked the header.
#include <QByteArray>
#include <QImage>

#include <array>

struct PngLayout {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colorType = 2;
    bool interlaced = false;
};

struct PngPixelRules {
    // Indexed output: one byte per pixel, the palette index or the grey sample (16-bit reduced
    // to its high byte, depths below 8 as they are). Otherwise 32-bit ARGB pixels.
    bool indexedOutput = false;
    // The alpha channel of grey + alpha and truecolour + alpha pixels is kept (else opaque).
    bool keepAlpha = false;
    // Grey or truecolour pixels equal to this key (full sample values) are transparent.
    bool useKey = false;
    std::array<quint16, 3> key{};
    // Indexed pictures: the palette as ARGB, padded with opaque black to 256 entries.
    std::array<QRgb, 256> palette{};
};

// Channels per pixel of a colour type (0 for an unknown one).
int PngChannelCount(int colorType);
// Whether PNG allows the bit depth for the colour type.
bool PngDepthAllowed(int colorType, int bitDepth);

// Decodes the zlib stream `data` into `out`, which has the layout's size and the format the
// rules ask for (Indexed8, or RGB32/ARGB32). False when the stream is damaged or too short, or
// a row names a filter PNG does not have.
bool DecodePngPixels(const QByteArray& data, const PngLayout& layout, const PngPixelRules& rules, QImage& out);
