// Exceptions of the object model.
#pragma once

#include "System/ZEBPlatformExport.h"

#include <exception>
#include <string>

// The text carried by an exception.
class ZEB_PLATFORM_API QELMessage {
public:
    QELMessage() = default;
    explicit QELMessage(std::string text) : m_text(std::move(text)) {}
    const std::string& getText() const { return m_text; }

private:
    std::string m_text;
};

class ZEB_PLATFORM_API QELException : public std::exception {
public:
    explicit QELException(QELMessage message) : m_message(std::move(message)) {}
    const QELMessage& getMessage() const { return m_message; }
    const char* what() const noexcept override { return m_message.getText().c_str(); }

private:
    QELMessage m_message;
};

// A handle conversion to a class that the referent is not of.
class ZEB_PLATFORM_API QELEInvalidCast : public QELException {
public:
    using QELException::QELException;
};

// A registration (a subscriber, an extension) that is already there.
class ZEB_PLATFORM_API QELEAlreadyRegistered : public QELException {
public:
    using QELException::QELException;
};

// Any other error of the object model at run time.
class ZEB_PLATFORM_API QELERuntimeError : public QELException {
public:
    using QELException::QELException;
};
