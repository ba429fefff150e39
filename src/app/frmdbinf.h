#pragma once

#include <QLabel>
#include <QWidget>

namespace qam {

// The splash window shown while the program reads its configuration.
class frmdbinf : public QWidget {
    Q_OBJECT
public:
    explicit frmdbinf(QWidget *parent = nullptr);
    QLabel *SSPanel1 = nullptr;
};

} // namespace qam
