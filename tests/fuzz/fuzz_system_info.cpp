// Reply 3000 (system information) through SystemInfoFormat, and the QR
// code's address built from the cloud identifier it carries.
#include "FuzzCheck.h"

#include "config/AppQrCode.h"
#include "config/SystemInfoFormat.h"
#include "config/Utf8Field.h"

// Arbitrary text is read as system information, and a reply marked invalid must carry no
// attributes. Each CloudID attribute is then scrambled with a fixed login, and the result is
// checked for its exact length and for characters outside the settings' alphabet.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Initialised on the first input only; later inputs reuse the same settings.
    static const AppQrSettings settings = [] {
        AppSettings::setFile(QStringLiteral("/nonexistent/coravel.ini")); // the built-in values
        return AppSettings::appQr();
    }();
    const std::string text = fuzzText(data, size);
    const SystemInfoReply r = SystemInfoFormat::read(text.c_str());
    if (!r.valid)
        FUZZ_CHECK(r.attributes.isEmpty());
    for (const auto& a : r.attributes) {
        if (a.first != "CloudID")
            continue;
        char cloudId[64];
        copyUtf8Field(cloudId, a.second);
        char out[AppQrCode::kScrambleCapacity];
        const int n = AppQrCode::scramble(cloudId, "admin", "Cloud2468", out, sizeof(out), settings);
        // A three-character identifier gives login = 3 + 6 + 9 + 1 = 19, so n must be 6 + 2 * 19 =
        // 44.
        const size_t login = std::strlen(cloudId) + 6 + 9 + 1;
        FUZZ_CHECK(n == int(6 + 2 * login) && std::strlen(out) == size_t(n));
        for (int i = 0; i < n; ++i)
            FUZZ_CHECK(settings.alphabet.contains(out[i]));
    }
    return 0;
}
