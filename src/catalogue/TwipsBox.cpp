/*
 * Keeps a control's twips as the exact record and derives the pixel geometry from them, so
 * repeated moves never build up rounding errors.
 */
#include "catalogue/TwipsBox.h"
#include "platform/units/Units.h"
#include "platform/error/OrbaError.h"

namespace {
constexpr qint32 InvalidPropertyValue = 380;
}

TwipsBox::TwipsBox(QWidget *w, double left, double top, double width, double height)
    : Left(left), Top(top), Width(width), Height(height), widget(w)
{
    Apply();
}

bool TwipsBox::Move(double left, double top, double width, double height)
{
    if (width < 0 || height < 0)
        throw OrbaError(InvalidPropertyValue, QString(), QStringLiteral("Invalid property value"));
    // Compared before the fields are overwritten, and in twips: a change too small to show in
    // pixels still counts as a resize.
    const bool resized = width != Width || height != Height;
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    Apply();
    return resized;
}

void TwipsBox::Apply() const
{
    if (!widget)
        return;
    // Edges are rounded, not sizes, so that boxes that meet in twips meet in pixels.
    const int x = TwipsToPixel(Left), y = TwipsToPixel(Top);
    // With 15 twips to a pixel, left 10 and width 10 give edges 0.67 and 1.33, both rounded to 1,
    // so the width is 0.
    widget->setGeometry(x, y, TwipsToPixel(Right()) - x, TwipsToPixel(Bottom()) - y);
}

int TwipsToPixel(double twips)
{
    return Units::RoundPixels(Units::TwipsToPixelsF(twips));
}

double PixelsToTwip(double pixels)
{
    return Units::PixelsToTwipsF(pixels);
}
