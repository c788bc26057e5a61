// The hyperlink label: address building and opening, shadowed text drawing, fitting, hover colour.
#include "ASLink.h"

#include "ControlAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyleOptionFocusRect>
#include <QUrl>

namespace quorvel {

QString URLTypePrefix(TURLType type)
{
    switch (type) {
    case TURLType::utFile:
        return QStringLiteral("file://");
    case TURLType::utFtp:
        return QStringLiteral("ftp://");
    case TURLType::utGopher:
        return QStringLiteral("gopher://");
    case TURLType::utHttp:
        return QStringLiteral("http://");
    case TURLType::utHttps:
        return QStringLiteral("https://");
    case TURLType::utMailto:
        return QStringLiteral("mailto:");
    case TURLType::utNews:
        return QStringLiteral("news:");
    case TURLType::utTelnet:
        return QStringLiteral("telnet:");
    case TURLType::utWais:
        return QStringLiteral("wais:");
    }
    return QString();
}

namespace {

// Measuring keeps the rectangle's top-left corner and takes the size the text needs.
QRect MeasureText(const QFont& font, const QRect& within, int flags, const QString& text)
{
    const QRect bounds = QFontMetrics(font).boundingRect(within, flags, text);
    return QRect(within.topLeft(), bounds.size());
}

} // namespace

int DrawShadowedText(QPainter* painter, const QFont& font, const QString& text, TShadowPosition position,
                     const QColor& shadowColor, int shadowSize, int flags, QRect& rect)
{
    const int s = shadowSize;
    QRect textRect = rect;
    QRect shadowRect = rect;
    switch (position) {
    case TShadowPosition::spLeftTop:
        textRect.translate(s, s);
        break;
    case TShadowPosition::spLeftBottom:
        textRect.translate(s, 0);
        shadowRect.translate(0, s);
        break;
    case TShadowPosition::spRightBottom:
        shadowRect.translate(s, s);
        break;
    case TShadowPosition::spRightTop:
        textRect.translate(0, s);
        shadowRect.translate(s, 0);
        break;
    }
    int height = 0;
    if (painter == nullptr) {
        shadowRect = MeasureText(font, shadowRect, flags, text);
        height = shadowRect.height();
        textRect = MeasureText(font, textRect, flags, text);
    } else {
        const QPen textPen = painter->pen();
        painter->setFont(font);
        painter->setPen(shadowColor);
        QRect drawn;
        painter->drawText(shadowRect, flags, text, &drawn);
        height = drawn.height();
        painter->setPen(textPen);
        painter->drawText(textRect, flags, text);
    }
    rect = textRect.united(shadowRect);
    return height > 0 ? height + s : height;
}

TASLink::TASLink(QWidget* parent) : QWidget(parent)
{
    fontColor_ = palette().color(QPalette::WindowText);
    savedFontColor_ = fontColor_;
    shadowColor_ = palette().color(QPalette::Light);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    resize(65, 17);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
    InstallControlAccessibility();
}

void TASLink::setCaption(const QString& caption)
{
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    UpdateAccelerator();
    update();
    FitToText();
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

void TASLink::setFontColor(const QColor& color)
{
    if (color == fontColor_) {
        return;
    }
    fontColor_ = color;
    update();
}

void TASLink::setAlignment(TAlignment alignment)
{
    if (alignment == alignment_) {
        return;
    }
    alignment_ = alignment;
    update();
}

void TASLink::setAutoSize(bool autoSize)
{
    if (autoSize == autoSize_) {
        return;
    }
    autoSize_ = autoSize;
    FitToText();
}

void TASLink::setFocusControl(QWidget* control)
{
    disconnect(focusControlWatch_);
    focusControl_ = control;
    if (control != nullptr) {
        focusControlWatch_ =
            connect(control, &QObject::destroyed, this, [this] { setFocusControl(nullptr); });
    }
    UpdateAccelerator();
    if (showFocus_) {
        update();
    }
}

void TASLink::setLayout(TTextLayout layout)
{
    if (layout == layout_) {
        return;
    }
    layout_ = layout;
    update();
}

void TASLink::setShadowColor(const QColor& color)
{
    if (color == shadowColor_) {
        return;
    }
    shadowColor_ = color;
    update();
}

void TASLink::setShadowSize(quint8 size)
{
    if (size == shadowSize_) {
        return;
    }
    shadowSize_ = size;
    FitToText();
    update();
}

void TASLink::setShadowPos(TShadowPosition position)
{
    if (position == shadowPos_) {
        return;
    }
    shadowPos_ = position;
    update();
}

void TASLink::setShowAccelChar(bool show)
{
    if (show == showAccelChar_) {
        return;
    }
    showAccelChar_ = show;
    UpdateAccelerator();
    update();
}

void TASLink::setShowFocus(bool show)
{
    if (show == showFocus_) {
        return;
    }
    showFocus_ = show;
    update();
}

void TASLink::setTransparent(bool transparent)
{
    if (transparent == transparent_) {
        return;
    }
    transparent_ = transparent;
    update();
}

void TASLink::setWordWrap(bool wrap)
{
    if (wrap == wordWrap_) {
        return;
    }
    wordWrap_ = wrap;
    FitToText();
}

void TASLink::setLinkColor(const QColor& color)
{
    linkColor_ = color;
}

void TASLink::setURLAdr(const QString& address)
{
    urlAdr_ = address;
}

void TASLink::setURLEnabled(bool enabled)
{
    urlEnabled_ = enabled;
}

void TASLink::setURLFile(const QString& file)
{
    urlFile_ = file;
}

void TASLink::setURLTypeAdd(bool add)
{
    urlTypeAdd_ = add;
}

void TASLink::setURLType(TURLType type)
{
    urlType_ = type;
}

QString TASLink::BuildAddress() const
{
    QString address = urlTypeAdd_ ? URLTypePrefix(urlType_) + urlAdr_ : urlAdr_;
    if (!urlFile_.isEmpty()) {
        address += QLatin1Char('/') + urlFile_;
    }
    return address;
}

bool TASLink::LaunchAddress()
{
    if (!urlEnabled_) {
        return false;
    }
    const QString address = BuildAddress();
    if (shellOpen_) {
        return shellOpen_(address);
    }
    return QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void TASLink::setShellOpen(ShellOpenFunction open)
{
    shellOpen_ = std::move(open);
}

int TASLink::DrawLinkText(QPainter* painter, QRect& rect, int flags, bool measure) const
{
    QString text = caption_;
    if (measure && (text.isEmpty() || (showAccelChar_ && text == QLatin1String("&")))) {
        text += QLatin1Char(' ');
    }
    if (showAccelChar_) {
        flags |= Qt::TextShowMnemonic;
    }
    QColor textColor = fontColor_;
    QColor shadow = shadowColor_;
    int size = shadowSize_;
    TShadowPosition position = shadowPos_;
    if (!isEnabled()) {
        textColor = palette().color(QPalette::Disabled, QPalette::WindowText);
        shadow = palette().color(QPalette::Light);
        if (size == 0) {
            size = 1;
            position = TShadowPosition::spRightBottom;
        }
    }
    if (painter != nullptr && !measure) {
        painter->setPen(textColor);
    }
    return DrawShadowedText(measure ? nullptr : painter, font(), text, position, shadow, size, flags, rect);
}

void TASLink::FitToText()
{
    if (!autoSize_) {
        return;
    }
    QRect measured(1, 0, qMax(0, width() - 2), height());
    const int flags = Qt::TextExpandTabs | (wordWrap_ ? Qt::TextWordWrap : 0);
    DrawLinkText(nullptr, measured, flags, true);
    measured.adjust(-1, 0, 1, 0);
    const int newWidth = measured.x() + measured.width();
    const int newHeight = measured.y() + measured.height();
    // A right-aligned label grows and shrinks to the left: its right edge stays put.
    const int left = alignment_ == TAlignment::taRightJustify ? x() + width() - newWidth : x();
    setGeometry(left, y(), newWidth, newHeight);
}

void TASLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!transparent_) {
        painter.fillRect(rect(), palette().color(backgroundRole()));
    }
    painter.setBrush(Qt::NoBrush);
    QRect textRect(1, 0, width() - 2, height());
    int flags = Qt::TextExpandTabs | Qt::AlignTop | (wordWrap_ ? Qt::TextWordWrap : 0);
    switch (alignment_) {
    case TAlignment::taLeftJustify:
        flags |= Qt::AlignLeft;
        break;
    case TAlignment::taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case TAlignment::taCenter:
        flags |= Qt::AlignHCenter;
        break;
    }
    if (layout_ != TTextLayout::tlTop) {
        DrawLinkText(&painter, textRect, flags, true);
        textRect.setLeft(0);
        textRect.setWidth(width());
        const int spare = height() - (textRect.y() + textRect.height());
        textRect.translate(0, layout_ == TTextLayout::tlBottom ? spare : spare / 2);
    }
    DrawLinkText(&painter, textRect, flags, false);
    if (showFocus_ && focusControlFocused_) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = textRect.adjusted(-1, 0, 1, 0).intersected(rect());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TASLink::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        update();
        FitToText();
    } else if (event->type() == QEvent::EnabledChange) {
        update();
    }
}

void TASLink::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    savedFontColor_ = fontColor_;
    fontColor_ = linkColor_;
    update();
}

void TASLink::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    fontColor_ = savedFontColor_;
    update();
}

void TASLink::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void TASLink::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        Click();
    }
}

// The second press of a double click is a double click, not a click: its release opens nothing, so a
// double click opens the address once, from its first press and release.
void TASLink::mouseDoubleClickEvent(QMouseEvent*)
{
    pressed_ = false;
}

void TASLink::Click()
{
    emit clicked();
    LaunchAddress();
    update();
}

bool TASLink::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut && accelShortcut_ != 0 &&
        static_cast<QShortcutEvent*>(event)->shortcutId() == accelShortcut_) {
        // The accelerator only moves the focus; it never opens the address.
        if (focusControl_ != nullptr && isEnabled() && focusControl_->isEnabled() &&
            (focusControl_->focusPolicy() & Qt::TabFocus) != 0) {
            focusControl_->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        event->ignore();
        return false;
    }
    return QWidget::event(event);
}

void TASLink::UpdateAccelerator()
{
    if (accelShortcut_ != 0) {
        releaseShortcut(accelShortcut_);
        accelShortcut_ = 0;
    }
    if (showAccelChar_ && focusControl_ != nullptr) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(caption_);
        if (!mnemonic.isEmpty()) {
            accelShortcut_ = grabShortcut(mnemonic);
        }
    }
}

void TASLink::FocusChanged(QWidget* now)
{
    const bool focused = focusControl_ != nullptr && now == focusControl_;
    if (focused == focusControlFocused_) {
        return;
    }
    focusControlFocused_ = focused;
    if (showFocus_) {
        update();
    }
}

} // namespace quorvel
