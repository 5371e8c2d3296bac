#include "common/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <optional>
#include <string>

#include "common/display.h"

namespace zem::shop {

namespace {

// Space between an outline and the controls it surrounds, in pixels.
constexpr int kOutlineMargin = 5;

void setTip(QWidget* w, const char* tip) {
  if (tip) w->setToolTip(QString::fromUtf8(tip));
}

}  // namespace

// ---------------------------------------------------------------- window

Form::Form() : QWidget(nullptr) {}

void Form::outline(std::vector<std::vector<QWidget*>> pieces) {
  outlines_.push_back(std::move(pieces));
  update();
}

void Form::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
  for (const auto& pieces : outlines_) {
    QPainterPath area;
    for (const auto& piece : pieces) {
      QRect bounds;
      for (QWidget* w : piece) bounds |= QRect(w->mapTo(this, QPoint(0, 0)), w->size());
      area.addRect(bounds.adjusted(-kOutlineMargin, -kOutlineMargin, kOutlineMargin,
                                   kOutlineMargin));
    }
    // The union of the pieces' rectangles, drawn as one border.
    painter.drawPath(area.simplified());
  }
}

// ---------------------------------------------------------------- controls

QFont face(const char* family, double points, bool bold, bool underline) {
  QFont font(QString::fromUtf8(family));
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, const char* tip,
                  const QFont& font) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setFont(font);
  setTip(label, tip);
  return label;
}

QLineEdit* makeBox(QWidget* parent, const char* name, const char* text, bool readOnly,
                   const char* tip) {
  auto* box = new QLineEdit(QString::fromUtf8(text), parent);
  box->setObjectName(QString::fromUtf8(name));
  box->setReadOnly(readOnly);
  // Wide enough for the largest result the display rule writes.
  box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-000000.0000")) + 12);
  setTip(box, tip);
  return box;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const char* tip,
                        const QFont& font) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setFont(font);
  button->setAutoDefault(false);
  setTip(button, tip);
  return button;
}

QRadioButton* makeOption(QWidget* parent, const char* name, const char* caption, const char* tip,
                         const QFont& font) {
  auto* option = new QRadioButton(QString::fromUtf8(caption), parent);
  option->setObjectName(QString::fromUtf8(name));
  option->setFont(font);
  setTip(option, tip);
  return option;
}

void focusOrder(QWidget* form, std::initializer_list<const char*> names) {
  std::vector<QWidget*> order;
  for (const char* name : names)
    if (auto* w = form->findChild<QWidget*>(QString::fromUtf8(name))) order.push_back(w);
  if (order.empty()) return;
  // Controls the list leaves out (the read-only boxes of a result) follow
  // the listed ones, in the order they were made, and Tab reaches every
  // input before them.
  for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && std::find(order.begin(), order.end(), w) == order.end())
      order.push_back(w);
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  // The chain is a ring: a window opens in the first control after itself,
  // which may be one made before the first listed. It opens in the first
  // listed instead.
  order.front()->setFocus(Qt::OtherFocusReason);
}

void message(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
  box.exec();
}

// ---------------------------------------------------------------- values

double Reader::operator()(const QLineEdit* box, const char* what) {
  if (!ok_) return 0;
  if (std::optional<double> v = readNumber(box->text().toStdString())) return *v;
  ok_ = false;
  message(form_, QStringLiteral("Value not a number"),
          QStringLiteral("Please enter a number for %1.").arg(QString::fromUtf8(what)));
  return 0;
}

bool showResults(QWidget* form, std::initializer_list<Result> results) {
  std::vector<QString> texts;
  texts.reserve(results.size());
  for (const Result& r : results) {
    std::optional<std::string> text = displayText(r.value, r.decimals);
    if (!text) {
      message(form, QStringLiteral("Value too large"),
              QStringLiteral("%1 is too large to show.").arg(QString::fromUtf8(r.what)));
      return false;
    }
    texts.push_back(QString::fromStdString(*text));
  }
  auto text = texts.begin();
  for (const Result& r : results) r.box->setText(*text++);
  return true;
}

}  // namespace zem::shop
