#pragma once

// Twips (1/1440 inch) against pixels at the screen's 96 dpi: 15 twips a pixel.
namespace Units {
constexpr int TwipsPerPixel = 15;
constexpr int PixelsToTwips(int px) { return px * TwipsPerPixel; }
constexpr int TwipsToPixels(int twips) { return twips / TwipsPerPixel; }
constexpr double TwipsToPixelsF(double twips) { return twips / TwipsPerPixel; }
} // namespace Units
