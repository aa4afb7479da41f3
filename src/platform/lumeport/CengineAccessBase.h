#pragma once

class CengineAccessParam;

// Request numbers that the callers send.
namespace EengineRequest {
constexpr int kLock = 3;
constexpr int kUnLock = 4;
constexpr int kTranslate = 9;
constexpr int kTranslateResult = 10;
constexpr int kBreakTranslate = 13;
constexpr int kSetDictionaries = 20;
constexpr int kFindUnknownWord = 31;
}  // namespace EengineRequest

// The engine access of one window. A request answers 0 when it is refused and non-zero when it was
// taken; GetResultCode tells the result code of the last request (for the unknown-word search: above
// 0 when a word was found, 0 or below when the text holds none from the offset on).
class CengineAccessBase {
public:
    virtual ~CengineAccessBase() = default;
    virtual int Request(int requestType, CengineAccessParam* param) = 0;
    int GetResultCode() const { return m_nResultCode; }

protected:
    void SetResultCode(int code) { m_nResultCode = code; }

private:
    int m_nResultCode = 0;
};
