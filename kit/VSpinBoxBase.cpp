/*
 * Keeps an integer value and the text of an embedded line edit in step. Typing marks the text as
 * edited, recolours it and emits valueChanged(); the value takes the text over later, when
 * _value(), a step or checkValue() runs interpretText(). In the other direction, a changed value
 * reaches updateDisplay() through the valueChange() hook of VRangeControl, which rewrites the text
 * and clears the edited mark. Subclasses replace mapValueToText() and mapTextToValue() to show the
 * value in another form.
 */
#include "VSpinBoxBase.h"

#include "UtDialogs.h"
#include "UtNumValidator.h"
#include "VFieldPage.h"
#include "VSpinBoxBaseValidator.h"
#include "VSpinWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QWheelEvent>

#include <cmath>

namespace {

// One wheel accumulator for all spin boxes, reset when the wheel turns over
// another spin box than the last one. It keeps fractions of a notch, so
// high-resolution wheels and touchpads step as well.
float g_wheelAccumulator = 0.0f;
// A QPointer turns null when its box is destroyed, so a new box at the same address is not taken
// for the old one.
QPointer<VSpinBoxBase> g_wheelLast;

} // namespace

VSpinBoxBase::VSpinBoxBase(QWidget *parent, const char *name) : QWidget(parent), VRangeControl()
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    init();
}

VSpinBoxBase::VSpinBoxBase(int minValue, int maxValue, int step, QWidget *parent, const char *name)
    : QWidget(parent), VRangeControl(minValue, maxValue, step, step, minValue)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    init();
}

// The editor is destroyed with the child widgets, after this destructor has run, and must not call
// a filter whose object is already half gone.
VSpinBoxBase::~VSpinBoxBase()
{
    if (m_editor)
        m_editor->removeEventFilter(this);
}

void VSpinBoxBase::init()
{
    m_controls = new VSpinWidget(this, "controls");
    connect(m_controls, &VSpinWidget::stepUpPressed, this, &VSpinBoxBase::stepUp);
    connect(m_controls, &VSpinWidget::stepDownPressed, this, &VSpinBoxBase::stepDown);

    m_wrapping = false;
    m_edited = false;
    m_selectRequested = false;

    m_validator = new VSpinBoxBaseValidator(this, "validator");
    m_editor = new QLineEdit(m_controls);
    m_editor->setObjectName(QStringLiteral("qt_spinbox_edit"));
    m_controls->setEditWidget(m_editor);
    m_editor->setValidator(m_validator);
    m_editor->installEventFilter(this);
    m_editor->setFrame(false);
    // Focus given to the box lands in the editor, and hasFocus() on the box follows the proxy.
    setFocusProxy(m_editor);
    setFocusPolicy(Qt::WheelFocus);

    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setAttribute(Qt::WA_InputMethodEnabled);

    m_errorForegroundColor = Qt::red;
    // Runs before textChanged is connected, so filling in the first text emits no valueChanged().
    // During construction the virtual mapping calls reach this class's versions, not those of a
    // subclass.
    updateDisplay();
    connect(m_editor, &QLineEdit::textChanged, this, &VSpinBoxBase::textChanged);
}

QString VSpinBoxBase::text() const
{
    return m_editor->text();
}

void VSpinBoxBase::setText(const QString &text)
{
    m_editor->setText(text);
}

// Reading the value takes over pending text first, so this const method can change the value,
// rewrite the text and emit signals.
int VSpinBoxBase::_value() const
{
    auto *self = const_cast<VSpinBoxBase *>(this);
    if (self->m_edited) {
        self->m_edited = false;
        self->interpretText();
    }
    return VRangeControl::value();
}

void VSpinBoxBase::_setValue(int value)
{
    VRangeControl::setValue(value);
}

// Gives a null string for an empty prefix, which lets callers test with isNull(); suffix() and
// specialValueText() do the same.
QString VSpinBoxBase::prefix() const
{
    return m_prefix.isEmpty() ? QString() : m_prefix;
}

QString VSpinBoxBase::suffix() const
{
    return m_suffix.isEmpty() ? QString() : m_suffix;
}

QString VSpinBoxBase::specialValueText() const
{
    return m_specialValueText.isEmpty() ? QString() : m_specialValueText;
}

void VSpinBoxBase::setPrefix(const QString &text)
{
    m_prefix = text;
    updateDisplay();
}

void VSpinBoxBase::setSuffix(const QString &text)
{
    m_suffix = text;
    updateDisplay();
}

void VSpinBoxBase::setSpecialValueText(const QString &text)
{
    m_specialValueText = text;
    updateDisplay();
}

void VSpinBoxBase::setWrapping(bool on)
{
    m_wrapping = on;
    updateDisplay();
}

VSpinBoxBase::ButtonSymbols VSpinBoxBase::buttonSymbols() const
{
    return ButtonSymbols(m_controls->buttonSymbols());
}

void VSpinBoxBase::setButtonSymbols(ButtonSymbols symbols)
{
    if ((symbols != UpDownArrows && symbols != PlusMinus) || symbols == buttonSymbols())
        return;
    m_controls->setButtonSymbols(VSpinWidget::ButtonSymbols(symbols));
}

void VSpinBoxBase::setValidator(const QValidator *validator)
{
    if (m_editor)
        m_editor->setValidator(validator);
}

const QValidator *VSpinBoxBase::validator() const
{
    return m_editor ? m_editor->validator() : nullptr;
}

void VSpinBoxBase::setErrorForegroundColor(const QColor &color)
{
    m_errorForegroundColor = color;
    applyTextColor();
}

// Judges the text, not the stored value. A default QPalette drops the error colours and lets the
// editor inherit its colours again.
void VSpinBoxBase::applyTextColor()
{
    if (isValid()) {
        m_editor->setPalette(QPalette());
    } else {
        QPalette p = m_editor->palette();
        p.setColor(QPalette::Text, m_errorForegroundColor);
        p.setColor(QPalette::WindowText, m_errorForegroundColor);
        m_editor->setPalette(p);
    }
}

QRect VSpinBoxBase::upRect() const
{
    return m_controls->upRect();
}

QRect VSpinBoxBase::downRect() const
{
    return m_controls->downRect();
}

QString VSpinBoxBase::mapValueToText(int value)
{
    return QString::number(value);
}

// Spaces at either end are ignored; without a special text the answer is false, even for an empty
// editor.
bool VSpinBoxBase::showsSpecialValueText() const
{
    return !m_specialValueText.isEmpty()
        && m_editor->text().trimmed() == m_specialValueText.trimmed();
}

// The special text stands for the minimum. Otherwise the whole text is tried first and then the
// text without prefix and suffix; if both fail, the result is 0 and ok is false.
int VSpinBoxBase::mapTextToValue(bool *ok)
{
    if (showsSpecialValueText()) {
        if (ok)
            *ok = true;
        return VRangeControl::minValue();
    }
    int value = 0;
    bool converted = UtNumValidator<int>::parse(m_editor->text(), value);
    if (!converted && (!prefix().isNull() || !suffix().isNull()))
        converted = UtNumValidator<int>::parse(cleanText(), value);
    if (ok)
        *ok = converted;
    return converted ? value : 0;
}

// The affixes are trimmed before comparing, so the suffix " kg" is also found in "5kg". "5 kg "
// becomes "5 kg", then "5 " and finally "5". Each affix is removed once at most.
QString VSpinBoxBase::cleanText() const
{
    QString s = m_editor->text().trimmed();
    const QString p = m_prefix.trimmed();
    if (!p.isEmpty() && s.startsWith(p))
        s.remove(0, p.size());
    const QString x = m_suffix.trimmed();
    if (!x.isEmpty() && s.endsWith(x))
        s.chop(x.size());
    return s.trimmed();
}

// At the minimum the special text replaces the number together with its prefix and suffix.
QString VSpinBoxBase::currentValueText()
{
    if (VRangeControl::value() == VRangeControl::minValue() && !m_specialValueText.isEmpty())
        return m_specialValueText;
    return m_prefix + mapValueToText(VRangeControl::value()) + m_suffix;
}

// Text that does not convert leaves the value alone, and the display goes back to it. A number
// outside the range is clamped: 150 with a maximum of 99 becomes 99.
void VSpinBoxBase::interpretText()
{
    bool ok = false;
    bool done = false;
    int value = 0;
    if (showsSpecialValueText()) {
        value = VRangeControl::minValue();
        done = true;
    } else {
        value = mapTextToValue(&ok);
        done = ok;
    }
    if (done)
        _setValue(value);
    // Needed even when the value did not change: "007" typed over the value 7 triggers no
    // valueChange(), yet the text must become "7".
    updateDisplay();
}

// An arrow goes off at its end of the range, except with wrapping, where a step leads on from
// there.
void VSpinBoxBase::enableArrows(int judgedValue)
{
    const bool on = isEnabled();
    m_controls->setUpEnabled(on && (m_wrapping || judgedValue < VRangeControl::maxValue()));
    m_controls->setDownEnabled(on && (m_wrapping || judgedValue > VRangeControl::minValue()));
}

void VSpinBoxBase::updateDisplay()
{
    m_editor->setUpdatesEnabled(false);
    m_editor->setText(currentValueText());
    if (m_selectRequested && isVisible() && (hasFocus() || m_editor->hasFocus())) {
        selectAll();
    } else if (!m_suffix.isEmpty() && m_editor->text().endsWith(m_suffix)) {
        // Keeps the cursor in front of the suffix, where typing extends the number.
        m_editor->setCursorPosition(int(m_editor->text().size() - m_suffix.size()));
    }
    m_editor->setUpdatesEnabled(true);
    m_editor->update();
    // Cleared only after setText(), because a changed text runs textChanged(), which sets the
    // mark.
    m_edited = false;
    enableArrows(VRangeControl::value());
    m_editor->setEnabled(isEnabled());
    update();
}

// Judges the arrows by what the editor shows, which may be ahead of the stored value.
void VSpinBoxBase::updateDisplayEx()
{
    enableArrows(textValue());
}

void VSpinBoxBase::enabledChanged()
{
    // Switching the box on or off is no edit: the text stays as it is (a
    // text put in and not yet taken over as the value among them), and the
    // arrows follow what it shows.
    enableArrows(m_edited ? textValue() : VRangeControl::value());
    m_editor->setEnabled(isEnabled());
    update();
}

void VSpinBoxBase::valueChange()
{
    // Selection is requested just for this one redraw, so other redraws, such as after a new
    // prefix, do not select the text.
    m_selectRequested = hasFocus();
    updateDisplay();
    m_selectRequested = false;
}

void VSpinBoxBase::rangeChange()
{
    updateDisplay();
}

// Selects just the number between the affixes. For "$12 kg" with prefix "$" and suffix " kg", 6 -
// 1 - 3 gives 2 characters from position 1. The special text has no affixes and is selected whole.
void VSpinBoxBase::selectAll()
{
    if ((m_prefix.isEmpty() && m_suffix.isEmpty()) || currentValueText() == m_specialValueText) {
        m_editor->selectAll();
        return;
    }
    const int length = int(m_editor->text().size() - m_prefix.size() - m_suffix.size());
    m_editor->setSelection(int(m_prefix.size()), qMax(0, length));
}

// Pending text is taken over first, so a step from a typed 15 gives 16; addLine() works on the
// stored value and would not see it. With wrapping, a step past the end lands exactly on the
// minimum: in 0..10 with step 3, 9 goes to 0, while without wrapping it stops at 10.
void VSpinBoxBase::stepUp()
{
    if (m_edited)
        interpretText();
    if (m_wrapping && static_cast<long long>(_value()) + lineStep() > VRangeControl::maxValue())
        _setValue(VRangeControl::minValue());
    else
        addLine();
}

void VSpinBoxBase::stepDown()
{
    if (m_edited)
        interpretText();
    // The mirror case: in 0..10 with step 3, 2 wraps to 10. The 64-bit difference cannot overflow
    // near the smallest int.
    if (m_wrapping && static_cast<long long>(_value()) - lineStep() < VRangeControl::minValue())
        _setValue(VRangeControl::maxValue());
    else
        subtractLine();
}

// Runs for typed text and for text set by updateDisplay() alike. The number sent is what the text
// says, not clamped to the range, and 0 when the text does not convert.
void VSpinBoxBase::textChanged(const QString &text)
{
    m_edited = true;
    applyTextColor();
    emit valueChanged(textValue());
    emit valueChanged(text);
}

// Uses the virtual mapTextToValue(), so a subclass's number is compared with the bounds in the
// units of the stored value.
bool VSpinBoxBase::isValid()
{
    bool ok = false;
    const int value = mapTextToValue(&ok);
    return ok && value >= VRangeControl::minValue() && value <= VRangeControl::maxValue();
}

int VSpinBoxBase::textValue()
{
    return mapTextToValue(nullptr);
}

// Valid text is taken over as the value at once. Invalid text stays in the editor for correction,
// and the field's page is shown before the focus moves there.
bool VSpinBoxBase::checkValue(const QString &caption, const QString &text)
{
    if (isValid()) {
        interpretText();
        return true;
    }
    UtDialogs::warning(nullptr, caption, text);
    vShowFieldPage(this);
    setFocus(Qt::OtherFocusReason);
    return false;
}

bool VSpinBoxBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Tab is sent again to the box itself, so that focus moves on from the box as a whole. The
        // filter sits on the editor alone, so the copy does not come back here.
        QKeyEvent fresh(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                        quint16(key->count()));
        QApplication::sendEvent(this, &fresh);
        return true;
    }
    case Qt::Key_Up:
        stepUp();
        return true;
    case Qt::Key_Down:
        stepDown();
        return true;
    default:
        // Other keys go on to the editor as usual.
        return false;
    }
}

void VSpinBoxBase::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (g_wheelLast != this) {
        g_wheelAccumulator = 0.0f;
        g_wheelLast = this;
    }
    // One notch is 120 units, and turning up counts as negative. Three turns of 50 add up to
    // -1.25: one stepUp() runs and -0.25 is kept for the next event.
    g_wheelAccumulator -= float(event->angleDelta().y()) / 120.0f;
    if (std::fabs(g_wheelAccumulator) < 1.0f)
        return;
    const int steps = int(g_wheelAccumulator);
    g_wheelAccumulator -= float(steps);
    for (int i = 0; i < std::abs(steps); ++i) {
        if (steps > 0)
            stepDown();
        else
            stepUp();
    }
}

void VSpinBoxBase::leaveEvent(QEvent *) {}

void VSpinBoxBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_controls->resize(size());
}

void VSpinBoxBase::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        enabledChanged();
    else if (event->type() == QEvent::StyleChange)
        m_controls->arrange();
}

// Measures both ends of the range, since a minimum such as -1000 can be wider than a maximum of
// 99, and also the special text. The const_cast is there because mapValueToText() is not const.
QSize VSpinBoxBase::sizeHint() const
{
    auto *self = const_cast<VSpinBoxBase *>(this);
    // The style may set the font, so the widget is polished before measuring.
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    const int space = 2 * fm.horizontalAdvance(QLatin1Char(' '));
    int w = 35;
    w = qMax(w, fm.horizontalAdvance(m_prefix + self->mapValueToText(VRangeControl::minValue()) + m_suffix) + space);
    w = qMax(w, fm.horizontalAdvance(m_prefix + self->mapValueToText(VRangeControl::maxValue()) + m_suffix) + space);
    if (!m_specialValueText.isEmpty())
        w = qMax(w, fm.horizontalAdvance(m_specialValueText) + space);
    w += qMax(12, m_controls->downRect().width()) + 4;
    const int fw = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int h = m_editor->sizeHint().height() + 2 * fw;
    return {w, h};
}

// Unlike sizeHint(), this ignores how long the values are, so a box at this size may not show its
// full text.
QSize VSpinBoxBase::minimumSizeHint() const
{
    const int w = m_editor->minimumSizeHint().width() + qMax(12, m_controls->downRect().width());
    const int h = qMax(m_editor->minimumSizeHint().height(), m_controls->minimumSizeHint().height());
    return {w, h};
}
