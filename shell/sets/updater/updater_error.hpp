#pragma once

#include <stdexcept>
#include <string>

namespace tv::updater {

// Every failure of the updater reaches the page as the text of one of these.
class UpdaterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A request that never produced an answer (no connection, TLS failure, too large a body).
class TransportError : public UpdaterError {
 public:
  using UpdaterError::UpdaterError;
};

}  // namespace tv::updater
