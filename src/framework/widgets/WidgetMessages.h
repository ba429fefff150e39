#pragma once

#include "core/seams/Messages.h"

namespace qam {

// The message seam of the running program: a real message box, titled with the application title unless the
// message has its own. The default button is the message's default answer (Enter answers it).
class WidgetMessages final : public MessageService {
public:
    MessageAnswer show(const Message &message) override;
};

} // namespace qam
