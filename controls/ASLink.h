// TASLink: a label that draws its text with a shadow, sizes itself to it and opens an address when clicked.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

class QPainter;

namespace quorvel {

enum class TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter
};
enum class TTextLayout
{
    tlTop,
    tlCenter,
    tlBottom
};
enum class TShadowPosition
{
    spLeftTop,
    spLeftBottom,
    spRightBottom,
    spRightTop
};
enum class TURLType
{
    utFile,
    utFtp,
    utGopher,
    utHttp,
    utHttps,
    utMailto,
    utNews,
    utTelnet,
    utWais
};

// The scheme that each kind of address puts before the address itself.
QString URLTypePrefix(TURLType type);

// Draws text twice, shadow first, the text offset from it by the shadow's position and size; with a null
// painter it measures instead. rect becomes the union of both rectangles. Returns the shadow's text height
// plus the shadow size, or that height unchanged when it is not positive.
int DrawShadowedText(QPainter* painter, const QFont& font, const QString& text, TShadowPosition position,
                     const QColor& shadowColor, int shadowSize, int flags, QRect& rect);

class TASLink : public QWidget
{
    Q_OBJECT
public:
    // Opens an address with the desktop's handler; true when it was accepted.
    using ShellOpenFunction = std::function<bool(const QString& address)>;

    explicit TASLink(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor& color);

    TAlignment alignment() const { return alignment_; }
    void setAlignment(TAlignment alignment);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    QWidget* focusControl() const { return focusControl_; }
    void setFocusControl(QWidget* control);
    TTextLayout layout() const { return layout_; }
    void setLayout(TTextLayout layout);
    QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor& color);
    int shadowSize() const { return shadowSize_; }
    void setShadowSize(quint8 size);
    TShadowPosition shadowPos() const { return shadowPos_; }
    void setShadowPos(TShadowPosition position);
    bool showAccelChar() const { return showAccelChar_; }
    void setShowAccelChar(bool show);
    bool showFocus() const { return showFocus_; }
    void setShowFocus(bool show);
    bool transparent() const { return transparent_; }
    void setTransparent(bool transparent);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    QColor linkColor() const { return linkColor_; }
    void setLinkColor(const QColor& color);
    QString urlAdr() const { return urlAdr_; }
    void setURLAdr(const QString& address);
    bool urlEnabled() const { return urlEnabled_; }
    void setURLEnabled(bool enabled);
    QString urlFile() const { return urlFile_; }
    void setURLFile(const QString& file);
    bool urlTypeAdd() const { return urlTypeAdd_; }
    void setURLTypeAdd(bool add);
    TURLType urlType() const { return urlType_; }
    void setURLType(TURLType type);

    // The full address a click hands to the desktop: prefix, address, then "/" and the file if any.
    QString BuildAddress() const;
    // Opens the address; false when URLEnabled is off or the desktop refused it.
    bool LaunchAddress();
    // A click as the mouse gives it, for assistive tools that press the link.
    void Press() { Click(); }
    // Tests replace the desktop's opener; an empty function restores it.
    void setShellOpen(ShellOpenFunction open);

    // Sizes the control to its text when AutoSize is on.
    void FitToText();
    bool focusControlFocused() const { return focusControlFocused_; }

signals:
    // Raised by a left-button click, before the address opens.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Click();
    int DrawLinkText(QPainter* painter, QRect& rect, int flags, bool measure) const;
    void UpdateAccelerator();
    void FocusChanged(QWidget* now);

    QString caption_;
    QColor fontColor_;
    QColor savedFontColor_;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool autoSize_ = true;
    QPointer<QWidget> focusControl_;
    QMetaObject::Connection focusControlWatch_;
    TTextLayout layout_ = TTextLayout::tlTop;
    QColor shadowColor_;
    int shadowSize_ = 1;
    TShadowPosition shadowPos_ = TShadowPosition::spLeftTop;
    bool showAccelChar_ = true;
    bool showFocus_ = false;
    bool transparent_ = true;
    bool wordWrap_ = false;
    QColor linkColor_ = QColor(0, 0, 255);
    QString urlAdr_;
    bool urlEnabled_ = true;
    QString urlFile_;
    bool urlTypeAdd_ = true;
    TURLType urlType_ = TURLType::utMailto;
    bool focusControlFocused_ = false;
    bool pressed_ = false;
    int accelShortcut_ = 0;
    ShellOpenFunction shellOpen_;
};

} // namespace quorvel
