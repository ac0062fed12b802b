#pragma once
#include <QPointer>
#include <QWidget>

// A control's place in twips, kept with its fractions so that rules which build on each other
// give the numbers they are written with; the widget is placed in whole pixels, rounded once.
struct TwipsBox {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    QPointer<QWidget> widget;

    TwipsBox() = default;
    TwipsBox(QWidget *w, double left, double top, double width, double height);

    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
    // Moves and sizes the control; a negative size is refused (OrbaError 380) and changes nothing.
    // True when the size changed, which is when the control's own resize rule runs.
    bool Move(double left, double top, double width, double height);
    bool SetLeft(double v) { return Move(v, Top, Width, Height); }
    bool SetTop(double v) { return Move(Left, v, Width, Height); }
    bool SetWidth(double v) { return Move(Left, Top, v, Height); }
    bool SetHeight(double v) { return Move(Left, Top, Width, v); }
    // Places the widget from the twips.
    void Apply() const;
};

// Twips to whole pixels, the one rounding rule of the catalogue's layout.
int TwipsToPixel(double twips);
double PixelsToTwip(double pixels);
