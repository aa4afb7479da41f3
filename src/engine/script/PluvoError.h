#pragma once

namespace Kelmora {

// The script engine's last error text (at most 1,023 bytes), kept until the next error.
void PluvoSetError(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* PluvoErrorText();

}  // namespace Kelmora
