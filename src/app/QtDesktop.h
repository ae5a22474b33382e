// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Desktop.h"

namespace ostrel {

// The desktop services as Qt provides them.
class QtDesktop : public Desktop {
public:
    void beep() override;
    void showMessage(QWidget* parent, const QString& text) override;
    std::optional<QString> chooseFileToOpen(QWidget* parent) override;
};

} // namespace ostrel
