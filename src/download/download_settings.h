// The download options as the settings keep them (OPT_P) and back: the fallback to the other
// source changes sDnSrc, which is saved with the settings at exit.
#pragma once

#include "download/download_options.h"
#include "settings/settings.h"

namespace quorl {

static_assert(DN_SOURCES == DOWNLOAD_SOURCES);
static_assert(DEFAULT_SITE_JIGSAWS_DIR == DEFAULT_SITE_DIR);
static_assert(SECURE_METHOD_COUNT == int32_t(SECURE_METHOD_NAMES.size()));

inline TDownloadOptions DownloadOptionsOf(const OPT_P& o) {
    TDownloadOptions d;
    d.source = o.sDnSrc;
    d.secure = o.bUseSecure != 0;
    d.secureMethod = ValidSecureMethod(o.iSecureMethodInd);
    d.siteDir = o.SiteJigsawsDir;
    return d;
}

// Only the source can change during a download.
inline void StoreDownloadOptions(const TDownloadOptions& d, OPT_P& o) {
    o.sDnSrc = d.source;
}

} // namespace quorl
