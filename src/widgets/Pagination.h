#pragma once
#include <QFont>
#include <QImage>
#include <QList>
#include <QVariantMap>
#include <QWidget>

class PictureBox;

// One cell of the pager's row.
struct PageItem {
    enum Kinds : qint32 { Previous = 0, LeadingEllipsis = 1, PageNumber = 2, TrailingEllipsis = 3, Next = 4 };
    qint32 Kind = Previous;
    qint32 Page = 0;       // page of a page-number cell, 0 for the others
    bool Enabled = false;  // clickable (ellipses are marked enabled but never hit)
    float Left = 0, Top = 0, Width = 0, Height = 0;
    QString Caption;
};

// An owner-drawn pager: "前一页", page numbers with "..." where pages are left out, "下一页".
// Colours are host longs (&HBBGGRR). Sizes are pixels.
class Pagination : public QWidget {
    Q_OBJECT
public:
    explicit Pagination(QWidget *parent = nullptr);
    ~Pagination() override;

    qint32 Alignment() const { return m_Alignment; }
    void SetAlignment(qint32 v);
    bool Transparence() const { return m_Transparence; }
    void SetTransparence(bool v);
    qint32 TransparenceAlpha() const { return m_TransparenceAlpha; }
    void SetTransparenceAlpha(qint32 v);
    qint32 PageCount() const { return m_PageCount; }
    qint32 SelPage() const { return m_SelPage; }
    void SetSelPage(qint32 v);
    qint32 MarginH() const { return m_MarginH; }
    void SetMarginH(qint32 v);
    qint32 MarginV() const { return m_MarginV; }
    void SetMarginV(qint32 v);
    qint32 PageEnnerHSpace() const { return m_PageEnnerHSpace; }
    void SetPageEnnerHSpace(qint32 v);
    qint32 PageEnnerVSpace() const { return m_PageEnnerVSpace; }
    void SetPageEnnerVSpace(qint32 v);
    qint32 PagesSpace() const { return m_PagesSpace; }
    void SetPagesSpace(qint32 v);
    quint32 PageBorderColor() const { return m_PageBorderColor; }
    void SetPageBorderColor(quint32 v);
    quint32 PageForeColor() const { return m_PageForeColor; }
    void SetPageForeColor(quint32 v);
    quint32 SelectedPageBackColor() const { return m_SelectedPageBackColor; }
    void SetSelectedPageBackColor(quint32 v);
    quint32 SelectedPageForeColor() const { return m_SelectedPageForeColor; }
    void SetSelectedPageForeColor(quint32 v);
    quint32 EnabledButtonForeColor() const { return m_EnabledButtonForeColor; }
    void SetEnabledButtonForeColor(quint32 v);
    quint32 DisenabledButtonForeColor() const { return m_DisenabledButtonForeColor; }
    void SetDisenabledButtonForeColor(quint32 v);
    quint32 BackColor() const { return m_BackColor; }
    void SetBackColor(quint32 v);

    // The look properties as the host keeps them, each under its own name; a missing name
    // reads as its default. Reading sets the blend colour and redraws.
    void ReadProperties(const QVariantMap &bag);
    QVariantMap WriteProperties() const;

    void SetPagination(qint32 iRecordCount, qint32 iPageSize, qint32 iPageCountForShow);
    void RefreshUI(qint32 iSelPage = 0);

    // State, for the owner and for tests.
    qint32 RecordCount() const { return m_RecordCount; }
    qint32 PageSize() const { return m_PageSize; }
    qint32 PageButtons() const { return m_PageButtons; }
    const QList<PageItem> &Cells() const { return m_cells; }
    // The cell a click at (X, Y) of the page area would use, or -1.
    int HitTest(double X, double Y) const;
    PictureBox *PageArea() const { return m_picShow; }
    // The control's own image (the background behind the page area).
    QImage Image() const { return m_image; }

Q_SIGNALS:
    // The new page and its 1-based first and last record.
    void PageChanged(qint32 &iPage, qint32 &iRecordFrom, qint32 &iRecordTo);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void GoToPage(qint32 page);
    void DrawPager();
    void BuildCells(int textHeight);
    void DrawCells(QImage &canvas, int textHeight);
    void PaintBackground();
    void OnAreaMove(double x, double y);
    void OnAreaUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    template <typename T> void SetLook(T &field, T value);
    // Calls visit(name, field, defaultValue) for each look property: the one list of their names
    // and defaults, used to set them up, read and write them.
    template <typename Self, typename Visit> static void ForEachLookProperty(Self &self, Visit &&visit);
    void ResetLook();

    qint32 m_RecordCount = 0;
    qint32 m_PageSize = 1;
    qint32 m_PageButtons = 0;
    qint32 m_PageCount = 0;
    qint32 m_SelPage = 1;
    // The look properties; their defaults are in ForEachLookProperty.
    qint32 m_Alignment = {};
    bool m_Transparence = {};
    qint32 m_TransparenceAlpha = {};
    qint32 m_MarginH = {};
    qint32 m_MarginV = {};
    qint32 m_PageEnnerHSpace = {};
    qint32 m_PageEnnerVSpace = {};
    qint32 m_PagesSpace = {};
    quint32 m_PageBorderColor = {};
    quint32 m_PageForeColor = {};
    quint32 m_SelectedPageBackColor = {};
    quint32 m_SelectedPageForeColor = {};
    quint32 m_EnabledButtonForeColor = {};
    quint32 m_DisenabledButtonForeColor = {};
    quint32 m_BackColor = {};

    QList<PageItem> m_cells;
    QImage m_image;     // the control's own persistent image
    QImage m_blend;     // a solid area of the selected page's back colour
    PictureBox *m_picShow = nullptr;
    bool m_handCursor = false;
    bool m_drawing = false;
};
