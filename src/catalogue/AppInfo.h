#pragma once
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>

class QLabel;
class QTimer;
class PictureBox;
class clsPicButton;
class clsAddApp;
class frmBrowser;

// One app tile of the catalogue's list: picture, title, description, date, count, grade stars,
// price and the add button, with a download panel that covers the button while the app's package
// loads. The catalogue fills the properties, then calls RefreshUI. Pixels throughout; the
// download panel lays itself out in twips.
class AppInfo : public QWidget {
    Q_OBJECT
public:
    // The tile's download state.
    enum DownStates : qint32 { Idle = 0, Connecting = 1, Downloading = 2, Paused = 3, Added = 4 };

    explicit AppInfo(QWidget *parent = nullptr);
    ~AppInfo() override; // runs Terminate

    // ---- Properties, filled from the catalogue row -------------------------------------------
    void SetIsUpdateItem(bool value) { m_IsUpdateItem = value; }
    QString AppCaption() const { return m_AppCaption; }
    void SetAppCaption(const QString &value) { m_AppCaption = value; }
    void SetDescription(const QString &value) { m_Description = value; }
    void SetUpdateDate(const QString &value) { m_UpdateDate = value; }
    void SetSaleCount(const QString &value) { m_SaleCount = value; }
    void SetURL(const QString &value) { m_URL = value; }
    // The tile's own window.
    QWidget *hWnd() { return this; }
    void SetDownloadURL(const QString &value) { m_DownloadURL = value; }
    void SetPrice(const QString &value) { m_Price = value; }
    void SetOrderURL(const QString &value) { m_OrderURL = value; }
    QString OrderURL() const { return m_OrderURL; }
    void SetFree(bool value) { m_Free = value; }
    bool Free() const { return m_Free; }
    // A number from 0 to 10 as text; anything else draws no stars.
    void SetGrade(const QString &value) { m_Grade = value; }
    void SetVersion(const QString &value) { m_Version = value; }
    QString ProductID() const { return m_ProductID; }
    void SetProductID(const QString &value) { m_ProductID = value; }
    QString productCode() const { return m_productCode; }
    void SetproductCode(const QString &value) { m_productCode = value; }
    bool IsAdded() const { return m_IsAdded; }
    void SetIsAdded(bool value) { m_IsAdded = value; }
    // The picture field's value (its bytes, or null); shows the picture at once.
    void SetLocalImageFile(const QVariant &field);

    // ---- Methods ------------------------------------------------------------------------------
    void Initialize();
    // Shows the current property values; the argument is accepted and ignored.
    void RefreshUI(bool bPartRefresh = false);
    // Stops the tile's download and resets the tile.
    void CancelDownload();
    // Pauses the tile's download while it connects or runs.
    void PauseDownload();
    // Releases the installation object, the page windows and the button objects; safe twice.
    void Terminate();
    // Paints the add button: the given caption as it is, or (empty) the caption of the state.
    void RefreshAddButton(const QString &sCaption = QString());

    // ---- State, for the catalogue's tests and the gallery -------------------------------------
    qint32 DownState() const { return m_DownState; }
    bool IsUpdateItem() const { return m_IsUpdateItem; }
    QString DownloadURL() const { return m_DownloadURL; }
    QString Grade() const { return m_Grade; }
    QString Description() const { return m_Description; }
    QString UpdateDate() const { return m_UpdateDate; }
    QString SaleCount() const { return m_SaleCount; }
    QString URL() const { return m_URL; }
    QString Price() const { return m_Price; }
    // 2 free not added, 3 free added, 4 paid not submitted, 5 paid submitted.
    qint32 GetAddState() const;
    // The detail page's address for this tile: URL, "&" and the query.
    QString DetailAddress() const;
    // The add button's drawing object (null after Terminate).
    const clsPicButton *AddButton() const { return btnAdd.get(); }
    const clsPicButton *AppButton() const { return btnApp.get(); }
    // The installation object, once a download has started.
    clsAddApp *AddApp() const { return m_oAddApp.get(); }
    // Shows the download panel's progress as if the queue had reported it.
    void ShowProgress(qint32 FileSize, qint32 DownSize);

Q_SIGNALS:
    void MouseMove(Qt::MouseButtons button, Qt::KeyboardModifiers shift, double x, double y);
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void Click();
    // An update tile finished its update.
    void UpdateCompleted();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Frame; // the progress frame of the download panel

    void Layout();
    void LayoutPanel();
    void DrawGradeStars();
    void ShowAppImage(const QVariant &field);
    void CheckTitle();
    void picBtnAdd_Click();
    void AddClick();
    void StartOrPauseDownload();
    void PauseOrStart();
    void ShowDetail();
    void oFrmDetail_oEventDoAct();
    void oAddApp_DownRate(qint32 FileSize, qint32 DownSize, qint32 Speed);
    void oAddApp_Completed(bool &bSuccessed, QString &sErrMsg, QString &sProductID, bool &bTrash);
    void ReleasePages();
    void SetPanelPicture(const QString &resName, const QString &tip);
    // Opens a page window modally in slot and releases it when it returns.
    void OpenPage(QPointer<frmBrowser> &slot, const QString &address, const QString &caption, bool withAction);

    QString m_ProductID;
    QString m_productCode;
    bool m_IsAdded = false;
    QString m_AppCaption;
    QString m_Description;
    QString m_UpdateDate;
    QString m_SaleCount;
    QString m_URL;
    QString m_DownloadURL;
    QString m_Price;
    QString m_OrderURL;
    bool m_Free = false;
    QString m_Grade;
    QString m_Version;
    qint32 m_DownState = Idle;
    bool m_IsUpdateItem = false;
    std::unique_ptr<clsPicButton> btnAdd;
    std::unique_ptr<clsPicButton> btnApp;
    std::unique_ptr<clsAddApp> m_oAddApp;
    QPointer<frmBrowser> oFrmDetail;
    QPointer<frmBrowser> oFrm_GMHX;
    QRectF m_frameTwips{5, 0, 0, 200}; // the progress frame in the panel's twips
    quint32 m_finishCount = 0; // completions of the tile's own app so far
    bool m_titleHot = false;
    bool m_terminated = false;

    PictureBox *picApp = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *lblDate = nullptr;
    QLabel *lblSaleCount = nullptr;
    PictureBox *picComment = nullptr;
    QLabel *lblGrade = nullptr;
    QLabel *lblComment = nullptr;
    QLabel *lblPrice = nullptr;
    PictureBox *picBtnAdd = nullptr;
    QWidget *lineSep = nullptr;
    PictureBox *picDownLoad = nullptr;
    Frame *shpRectangle = nullptr;
    QLabel *lblPercent = nullptr;
    QLabel *lblRate = nullptr;
    QLabel *lblDownLoad = nullptr;
    PictureBox *picContinueOrPause = nullptr;
    PictureBox *picCancel = nullptr;
    QTimer *trCheckPos = nullptr;
};
