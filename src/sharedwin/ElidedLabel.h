#pragma once
#include <QLabel>

// A one-line label for a name of any length (a file, a profile): it keeps its whole text
// (text(), and the hint while it does not fit) and asks for its width, but needs none: it draws
// the text shortened with "..." where it does not fit, so a long name never widens its
// window.
namespace client {

class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    // Whether the whole text fits the label's width.
    bool Fits() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace client
