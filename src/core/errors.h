// Exceptions the system's modules throw to each other; each is caught at a named boundary
// and never reaches the user interface.
#pragma once

#include <QString>
#include <stdexcept>

namespace qirvano {

// A value that cannot be read or used: bad text, a parse failure, an unsupported form.
class ValueError : public std::runtime_error {
public:
    explicit ValueError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace qirvano
