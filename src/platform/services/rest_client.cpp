/*
 * Keeps one process-wide client pointer, borrowed and never deleted here, and cuts addresses down
 * for logging.
 */
#include "platform/services/rest_client.h"

namespace cc {

namespace {
RestClient* current = nullptr;
}

std::string addressForLog(const std::string& address) {
    return address.substr(0, address.find_first_of("?#"));
}

RestClient* currentRest() { return current; }

void setCurrentRest(RestClient* client) { current = client; }

}  // namespace cc
