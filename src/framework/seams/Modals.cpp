/*
 * Opens modal windows either through an installed service or through openers registered per window
 * kind. pickFromCodeData sets the hand-off values, opens the code data window and reads the result
 * back.
 */
#include "Modals.h"

#include "core/CodePick.h"

#include <QHash>

namespace qam {

namespace {
class RegisteredModals final : public ModalService {
public:
    void open(ModalWindow which) override
    {
        // A kind with no registered opener opens nothing.
        if (const auto opener = openers.value(int(which)))
            opener();
    }
    QHash<int, std::function<void()>> openers;
};

RegisteredModals &registered()
{
    static RegisteredModals service;
    return service;
}

ModalService *installed = nullptr;
} // namespace

ModalService &modals()
{
    return installed ? *installed : registered();
}

void setModalService(ModalService *service)
{
    installed = service;
}

void registerModalOpener(ModalWindow which, std::function<void()> opener)
{
    registered().openers.insert(int(which), std::move(opener));
}

PickedCode pickFromCodeData(CodePick kind, const QString &name)
{
    // Cleared both before and after, so an earlier pick neither shows up here nor reaches the next
    // caller.
    ClearCodePick();
    handOff().PickMode = int(kind);
    handOff().PickedName = name.trimmed();
    modals().open(ModalWindow::CodeData);
    const PickedCode picked{handOff().PickedCode.trimmed(), handOff().PickedName.trimmed()};
    ClearCodePick();
    // Without a code the result is empty, even when a name came back.
    return picked.picked() ? picked : PickedCode{};
}

} // namespace qam
