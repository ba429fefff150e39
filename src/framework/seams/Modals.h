#pragma once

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

} // namespace qam
