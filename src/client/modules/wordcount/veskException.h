#pragma once

#include <exception>
#include <string>

// The exception the utility classes throw: a message for the user, where it was thrown (the file
// name only, not its folder) and how grave it is.
namespace vesk {

enum class ExceptionType { Error = 0, Warning = 1, Information = 2 };

class Exception : public std::exception {
public:
    Exception(std::wstring message, const std::string& sourcePath, int line, ExceptionType type = ExceptionType::Error);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;

    const char* what() const noexcept override { return m_what.c_str(); }
    const std::wstring& GetMessage() const { return m_message; }
    const std::wstring& GetSourceFile() const { return m_source; }
    int GetLine() const { return m_line; }
    ExceptionType GetType() const { return m_type; }

private:
    std::wstring m_message;
    std::wstring m_source;
    int m_line;
    ExceptionType m_type;
    std::string m_what;
};

// The text of the exception thrown when a required object is missing.
void GetAccessViolationText(std::wstring& text);

}  // namespace vesk
