#pragma once

#include <cstdint>
#include <exception>

#include "Text.h"

// Every failure that reaches the error display is an Exception; only its message is shown.
class Exception : public std::exception {
public:
    explicit Exception(Text message) : message_(std::move(message)) {}
    const Text& message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    Text message_;
};

class EFOpenError : public Exception {
public:
    explicit EFOpenError(const Text& path) : Exception("Cannot open file " + path) {}
};

class EFCreateError : public Exception {
public:
    explicit EFCreateError(const Text& path) : Exception("Cannot create file " + path) {}
};

class EReadError : public Exception {
public:
    EReadError() : Exception("Stream read error") {}
};

class EWriteError : public Exception {
public:
    EWriteError() : Exception("Stream write error") {}
};

class EInvalidGraphic : public Exception {
public:
    EInvalidGraphic() : Exception("Bitmap image is not valid") {}
};

class EInvalidOperation : public Exception {
public:
    EInvalidOperation() : Exception("Canvas does not allow drawing") {}
};

class EOutOfResources : public Exception {
public:
    explicit EOutOfResources(Text message = "Out of system resources") : Exception(std::move(message)) {}
};

// A system failure with its error code; the description is the system's text for the code.
class EOSError : public Exception {
public:
    EOSError(std::uint32_t code, const Text& description)
        : Exception("System Error.  Code: " + std::to_string(code) + ".\r\n" + description), code_(code) {}
    std::uint32_t code() const { return code_; }

private:
    std::uint32_t code_;
};
