#pragma once

// Twips (1/1440 inch) against pixels at the screen's 96 dpi: 15 twips a pixel.
namespace Units {
constexpr int TwipsPerPixel = 15;
constexpr int PixelsToTwips(int px) { return px * TwipsPerPixel; }
constexpr int TwipsToPixels(int twips) { return twips / TwipsPerPixel; }

// Layouts with fractions keep floating-point numbers and round once, where a widget is placed.
constexpr double TwipsToPixelsF(double twips) { return twips / TwipsPerPixel; }
constexpr double PixelsToTwipsF(double px) { return px * TwipsPerPixel; }
// The one rounding rule: halves away from zero (as Qt rounds a point).
constexpr int RoundPixels(double px) { return px >= 0 ? int(px + 0.5) : -int(-px + 0.5); }
} // namespace Units
