#pragma once

namespace qob {

/// Call this before any use of OpenSSL. Left to start itself, OpenSSL frees its state when the process ends, under the
/// feet of a request that is still running on another thread.
void start_openssl();

}  // namespace qob
