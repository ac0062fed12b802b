#pragma once
// Pieces the tile's files share.
#include "catalogue/AppInfo.h"
#include "platform/picture/Picture.h"
#include "platform/picture/SongFont.h"
#include "platform/units/Units.h"
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRectF>
#include <QWidget>

inline const QColor TitleColour(34, 92, 122);
inline const QColor TitleHotColour(255, 120, 12);
constexpr quint32 MagentaKey = Picture::RGB(255, 0, 255);

// Sizes a label to its text: the text's width, the font's pixel height.
void FitToText(QLabel *label);
void SetTextColour(QLabel *label, const QColor &colour);

// The rectangle shape of the download panel: a one-pixel border.
class AppInfo::Frame : public QWidget {
public:
    explicit Frame(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent *) override;
};

// The download panel's layout in twips, as the panel measures.
struct PanelModel {
    static constexpr double TwipsPerPixel = Units::TwipsPerPixel;
    static constexpr double FrameHeightTwips = 200;
    QRectF frame, percent, rate, down, cancel, pause;
    // sw, sh: the panel's size; the other sizes are the controls' current ones; all twips.
    static PanelModel Compute(double sw, double sh, double frameHeight, double percentWidth, QSizeF rate,
                              QSizeF down, double cancelWidth, double pauseWidth);
};

// The text the download panel shows for a speed in bytes per second.
QString SpeedText(qint32 speed);
// The percent text of a downloaded fraction: rounded to two decimals, halves to even.
QString PercentText(qint32 fileSize, qint32 downSize);
