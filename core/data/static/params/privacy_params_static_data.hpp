#pragma once

#include <string>

namespace vinto::core::Data::Static {

/// Privacy consent: whether to ask at all, and the two documents the consent window links to.
struct PrivacyParamsStaticData {
    bool Enabled = true;
    std::string TermsOfServiceURL;
    std::string PrivacyPolicyURL;
};

}  // namespace vinto::core::Data::Static
