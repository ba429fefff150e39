#pragma once

#include "framework/seams/HandOffTarget.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace qam {

// The windows the main menu opens, by button index (the certificate kind number for 0 to 19). Each window is
// created on first use and reused afterwards.
class WindowRegistry {
public:
    using Factory = std::function<QWidget *()>;

    void add(int index, Factory factory);
    bool has(int index) const { return m_factories.contains(index); }
    // Shows the window of the index (creating it once) and brings it to the front; null when none is registered.
    QWidget *show(int index);
    QWidget *window(int index) const { return m_windows.value(index); }
    void closeAll();
    // Whether a shown certificate window holds input it has not saved.
    bool hasUnsavedInput() const;

private:
    QHash<int, Factory> m_factories;
    QHash<int, QPointer<QWidget>> m_windows;
};

// Registers every window the main menu can open (certificate kinds, vaccination register).
void registerMenuWindows(WindowRegistry &registry);

} // namespace qam
