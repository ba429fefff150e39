#pragma once

#include <QString>

#include <functional>

namespace qam {

// The modal windows a certificate window opens and waits for. The caller sets the hand-off values (PickMode,
// ListStartTab, ListDate, ...) first and reads PickedCode / PickedName after open() returns.
enum class ModalWindow { PatientSearch, CodeData };

class ModalService {
public:
    virtual ~ModalService() = default;
    virtual void open(ModalWindow which) = 0;
};

// The installed service. Without one, each window kind opens through the opener registered for it (the patient
// search and the code data window register theirs), and a kind without an opener opens nothing.
ModalService &modals();
void setModalService(ModalService *service);
// Registers the routine that shows a modal window and returns when it closes.
void registerModalOpener(ModalWindow which, std::function<void()> opener);

// What the code data window hands back to a field that asked it.
enum class CodePick { PostCode = 1, Insurer = 2, Disease = 3, FeeItem = 4 };
struct PickedCode {
    QString code;
    QString name;
    bool picked() const { return !code.isEmpty(); }
};
// Opens the code data window for a pick (a post code is looked for by the address `name`) and returns what was
// picked, nothing when the user closed the window without a pick.
PickedCode pickFromCodeData(CodePick kind, const QString &name = {});

} // namespace qam
