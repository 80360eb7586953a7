#include "TForm.h"

#include "FormBuilder.h"
#include "text/Error.h"

#include <QFile>
#include <QShowEvent>

TForm::TForm(QString descriptionPath)
    : descriptionPath_(std::move(descriptionPath)), clientArea_(new QWidget(this))
{
    setCentralWidget(clientArea_);
    clientArea_->setAutoFillBackground(true);
}

void TForm::build()
{
    QFile file(descriptionPath_);
    if (!file.open(QIODevice::ReadOnly))
        throw skrivia::text::Error("missing window description " + descriptionPath_.toStdString());
    const auto description = parseFormDescription(QString::fromUtf8(file.readAll()), descriptionPath_);
    FormBuilder(*this, descriptionPath_).build(description);
    componentsCreated();
    if (onCreate_)
        onCreate_();
}

void TForm::Show()
{
    show();
    raise();
    activateWindow();
}

void TForm::Close()
{
    close();
}

void TForm::registerComponent(const QString& name, QObject* component)
{
    components_.insert(name, component);
}

void TForm::missingComponent(const QString& name, const char* kind) const
{
    throw skrivia::text::Error(QStringLiteral("%1: no %2 named %3")
                                   .arg(descriptionPath_, QLatin1String(kind), name)
                                   .toStdString());
}

bool TForm::applyProperty(const QString& name, const DescriptionValue& value)
{
    if (name == QLatin1String("Caption")) {
        setWindowTitle(stringValue(value));
    } else if (name == QLatin1String("Left")) {
        move(intValue(value), y());
    } else if (name == QLatin1String("Top")) {
        move(x(), intValue(value));
    } else if (name == QLatin1String("Width")) {
        designedSize_.setWidth(intValue(value));
        resize(designedSize_.width(), height());
    } else if (name == QLatin1String("Height")) {
        designedSize_.setHeight(intValue(value));
        resize(width(), designedSize_.height());
    } else if (name == QLatin1String("Color")) {
        if (identifierValue(value) != QLatin1String("clBtnFace"))
            throw skrivia::text::Error("the only window colour is clBtnFace");
        QPalette palette = clientArea_->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        clientArea_->setPalette(palette);
    } else if (name == QLatin1String("FontName")) {
        QFont f = font();
        f.setFamily(stringValue(value));
        setFont(f);
    } else if (name == QLatin1String("FontHeight")) {
        QFont f = font();
        f.setPixelSize(intValue(value));
        setFont(f);
    } else {
        return false;
    }
    return true;
}

bool TForm::bindEvent(const QString& event, std::function<void()> handler)
{
    if (event != QLatin1String("OnCreate"))
        return false;
    onCreate_ = std::move(handler);
    return true;
}

// The description gives the outer size, frame included; the frame is only known once the
// window is shown, so the client size is corrected then, once.
void TForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (frameFitted_ || designedSize_.isEmpty())
        return;
    frameFitted_ = true;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (!frame.isEmpty())
        resize(designedSize_ - frame);
}
