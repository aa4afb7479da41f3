/*
 * Signals a refused edit through the message library's beep message type.
 */
#include "modules/edit/IeditNEditor.h"

#include "notifex/CmsgApi.h"

void IeditNEditor::Refuse()
{
    CmsgApi::Shared().Display(CmsgType::kBeep, 0u);
}
