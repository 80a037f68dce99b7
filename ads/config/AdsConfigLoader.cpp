/*
 * Fills the ad-id records from the bundled ids files, then lets a remote JSON document override
 * the Android record and steer the ads facade. Start applies the files first, because the
 * document's link is itself read from the Android record. The downloaded body is reduced to the
 * array for the running platform, all its elements are checked, and then they are applied in
 * order. Two tables of member pointers drive the checking, the parsing and the copying, so those
 * stages agree on the member names.
 */
#include "ads/config/AdsConfigLoader.h"

#include <stdexcept>
#include <utility>

#include "ads/admob/GoogleAdsManager.h"
#include "ads/bootstrap/NativeAdsManager.h"
#include "ads/facade/AdsManager.h"
#include "ads/levelplay/LevelPlayAdsManager.h"
#include "ads/max/MaxAdsManager.h"
#include "engine/core/Text.h"
#include "engine/net/HttpClient.h"
#include "engine/object/MissingObjectError.h"
#include "engine/reflect/FieldText.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"

namespace OrbAds {

namespace {

// Between a field name and its value on a line of an ids file.
constexpr std::string_view IdsSeparator = "X:X";

using OptionalText = std::optional<std::string>;

// A member of the remote document that names a field of the Android record.
struct RecordId {
    const char* Member;
    OptionalText AdIdsData::*Data;
    OptionalText AdsConfigAndroid::*Record;
};

// ElementProblem, parseIDs and AssignIds all walk this table, so a new row is checked, read and
// copied without further code. Record fields with no row, such as AppLovinSDKKey, PackageName and
// JsonLink, keep what the ids file gave them.
constexpr RecordId RecordIds[] = {
    {"LowBanner", &AdIdsData::LowBanner, &AdsConfigAndroid::LowBanner},
    {"BannerID", &AdIdsData::BannerID, &AdsConfigAndroid::BannerID},
    {"AppOpenID", &AdIdsData::AppOpenID, &AdsConfigAndroid::AppOpenID},
    {"LowAppOpenID", &AdIdsData::LowAppOpenID, &AdsConfigAndroid::LowAppOpenID},
    {"LowInterstitialID", &AdIdsData::LowInterstitialID, &AdsConfigAndroid::LowInterstitialID},
    {"InterstitialID", &AdIdsData::InterstitialID, &AdsConfigAndroid::InterstitialID},
    {"RewardedID", &AdIdsData::RewardedID, &AdsConfigAndroid::RewardedID},
    {"RewardedInterstitial", &AdIdsData::RewardedInterstitial,
     &AdsConfigAndroid::RewardedInterstitial},
    {"NativeBanner", &AdIdsData::NativeBanner, &AdsConfigAndroid::NativeBanner},
    {"LowNativeBanner", &AdIdsData::LowNativeBanner, &AdsConfigAndroid::LowNativeBanner},
    {"AdmobAppID", &AdIdsData::AdmobAppID, &AdsConfigAndroid::AdmobAppID},
    {"AppLovinBannerID", &AdIdsData::AppLovinBannerID, &AdsConfigAndroid::AppLovinBannerID},
    {"AppLovinAppOpenID", &AdIdsData::AppLovinAppOpenID, &AdsConfigAndroid::AppLovinAppOpenID},
    {"AppLovinInterstitialID", &AdIdsData::AppLovinInterstitialID,
     &AdsConfigAndroid::AppLovinInterstitialID},
    {"AppLovinRewardedID", &AdIdsData::AppLovinRewardedID, &AdsConfigAndroid::AppLovinRewardedID},
    {"AppLovinNativeBannerID", &AdIdsData::AppLovinNativeBannerID,
     &AdsConfigAndroid::AppLovinNativeBannerID},
    {"LevelPlayKey", &AdIdsData::LevelPlayKey, &AdsConfigAndroid::LevelPlayKey},
};

// What an element of the remote document must hold under a member that steers the facade.
enum class SettingKind {
    Text,    // text, or nothing
    Order,   // an order string, which the order lists are rebuilt from
    Switch,  // a decimal integer, as text or a bare number
};

// The members that steer the facade rather than name an id.
struct Setting {
    const char* Member;
    OptionalText AdIdsData::*Data;
    SettingKind Kind;
};

// Kind decides how strict ElementProblem is: Order and Switch members must be present, while a
// Text member may be missing. These values stay in AdIdsData until AssignIds hands them to the
// facade.
constexpr Setting Settings[] = {
    {"DisableAdsVersion", &AdIdsData::DisableAdsVersion, SettingKind::Text},
    {"DisableInHouse", &AdIdsData::DisableInHouse, SettingKind::Switch},
    {"InterstitialOrder", &AdIdsData::InterstitialOrder, SettingKind::Order},
    {"RewardedOrder", &AdIdsData::RewardedOrder, SettingKind::Order},
    {"50PercentAds", &AdIdsData::_50PercentAds, SettingKind::Switch},
    {"FirstAdMiss", &AdIdsData::FirstAdMiss, SettingKind::Switch},
};

// A string is its text and a bare number or boolean its JSON text, so "1" and 1 read alike.
// Anything else (missing, null, an object or an array) carries no value.
OptionalText MemberText(const nlohmann::json& node, const char* member) {
    if (!node.is_object()) {
        return std::nullopt;
    }
    auto value = node.find(member);
    if (value == node.end()) {
        return std::nullopt;
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    if (value->is_number() || value->is_boolean()) {
        // The number 1 becomes the text "1", the same as a quoted "1".
        return value->dump();
    }
    return std::nullopt;
}

std::string Quoted(std::string_view member) {
    return "\"" + std::string(member) + "\"";
}

// The member's value, or none when it is missing or null (which means the same).
const nlohmann::json* Present(const nlohmann::json& element, const char* member) {
    auto value = element.find(member);
    // The pointer refers into element and is valid only while element lives and is unchanged.
    return value == element.end() || value->is_null() ? nullptr : &*value;
}

// "a number (5)", "an object": what a value of the wrong type is, for the log.
std::string Described(const nlohmann::json& value) {
    const std::string type = value.type_name();
    std::string text = (type == "object" || type == "array" ? "an " : "a ") + type;
    // Strings, objects and arrays are named by type alone, so their content does not fill the log
    // line.
    if (value.is_number() || value.is_boolean()) {
        text += " (" + value.dump() + ")";
    }
    return text;
}

// Gives the reason a member cannot be used as text, or none when it is fine. An empty string
// passes, since only presence and type are tested.
std::optional<std::string> TextProblem(const nlohmann::json& element, const char* member,
                                       bool required) {
    const nlohmann::json* value = Present(element, member);
    if (!value) {
        // The explicit std::optional is needed because a plain string and nullopt have no common
        // type for the conditional.
        return required ? std::optional(Quoted(member) + " is missing") : std::nullopt;
    }
    if (!value->is_string()) {
        return Quoted(member) + " is " + Described(*value) + ", not text";
    }
    return std::nullopt;
}

// Unlike an id, a switch must be present: SwitchIsOn throws on a missing one, and by then earlier
// steps have already been applied.
std::optional<std::string> SwitchProblem(const nlohmann::json& element, const char* member) {
    const nlohmann::json* value = Present(element, member);
    if (!value) {
        return Quoted(member) + " is missing";
    }
    // JSON 1 passes, but 1.0 is a floating-point value and is refused as "a number (1.0)".
    if (!value->is_string() && !value->is_number_integer()) {
        return Quoted(member) + " is " + Described(*value) + ", not an integer";
    }
    const std::string text = value->is_string() ? value->get<std::string>() : value->dump();
    // The same parse as in SwitchIsOn, so a value accepted here is read the same way when it is
    // applied.
    if (!Engine::ParseInt32(text)) {
        return Quoted(member) + " is \"" + text + "\", not an integer";
    }
    return std::nullopt;
}

// A step of applying one element of the remote document that could not be completed.
class AssignIdsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs one action and turns a standard exception from it into an AssignIdsError that names the
// step. A failure in step 7 reads as "step 7 (DisableInHouse): " followed by the original message.
// Because it throws again, the steps after it do not run.
template <class Action>
void RunStep(int number, std::string_view name, Action&& action) {
    try {
        std::forward<Action>(action)();
    } catch (const std::exception& error) {
        throw AssignIdsError("step " + std::to_string(number) + " (" + std::string(name) +
                             "): " + error.what());
    }
}

// Returns a reference into value, so the optional must outlive its use; in AssignIds it belongs to
// data, which lives through all the steps.
const std::string& Required(const OptionalText& value, std::string_view member) {
    if (!value) {
        throw std::runtime_error("\"" + std::string(member) + "\" is missing");
    }
    return *value;
}

// A switch is on only at 1; a value that is missing or not an integer stops the element.
bool SwitchIsOn(const OptionalText& value, std::string_view member) {
    auto number = Engine::ParseInt32(Required(value, member));
    if (!number) {
        throw std::runtime_error("\"" + std::string(member) + "\" is \"" + *value +
                                 "\", not an integer");
    }
    return *number == 1;
}

// Looked up again at each call, so no step relies on a reference taken by an earlier one.
Engine::Ref<AdsManager> Facade() {
    return AdsManager::Instance();
}

}  // namespace

void AdsConfigLoader::Reflect(Engine::Reflector& reflector) {
    reflector.Field("adsConfigIOS", adsConfigIOS);
    reflector.Field("adsConfigAndroid", adsConfigAndroid);
    reflector.Field("iOSIdsTextFile", iOSIdsTextFile);
    reflector.Field("androidIdsTextFile", androidIdsTextFile);
}

void AdsConfigLoader::Start() {
    // Must come before JsonLink is read below, since a line of the Android ids file can set that
    // field.
    LoadIds();
    if (!adsConfigAndroid) {
        throw Engine::MissingObjectError("OrbAds.AdsConfigAndroid");
    }
    _adIdsJson = adsConfigAndroid->JsonLink;
    if (!_adIdsJson || _adIdsJson->empty()) {
        LoadIds();
        return;
    }
    // The rest continues in the routine; until it finishes, the values from the ids files are in
    // force.
    StartRoutine(DownloadAdIdsFile());
}

void AdsConfigLoader::LoadIds() {
    LoadIdsFromTextFile(iOSIdsTextFile.get(), adsConfigIOS.get());
    LoadIdsFromTextFile(androidIdsTextFile.get(), adsConfigAndroid.get());
}

// Applies the lines of one ids file to one record. No file means nothing to do and is silent,
// while a file without a record is logged, because its values would be lost.
void AdsConfigLoader::LoadIdsFromTextFile(const Engine::TextAsset* textFile,
                                          Engine::DataAsset* config) {
    if (!textFile) {
        return;
    }
    if (!config) {
        Engine::LogError("The ids file '" + textFile->Name() +
                         "' is not applied: its ad-id record is not set on the loader");
        return;
    }
    for (std::string_view line : Engine::Split(textFile->Text(), "\n")) {
        auto parts = Engine::Split(Engine::Trim(line), IdsSeparator);
        // A line "BannerIDX:Xabc" splits into "BannerID" and "abc" and is applied. A line without
        // the separator gives one part and one with two separators gives three, so both are passed
        // over without a log line.
        if (parts.size() == 2) {
            SetField(*config, Engine::Trim(parts[0]), Engine::Trim(parts[1]));
        }
    }
}

// The messages name the field and, only for an integer field, the refused text, so a text
// field's value (the keystore password among them) never reaches the log.
void AdsConfigLoader::SetField(Engine::DataAsset& config, std::string_view fieldName,
                               std::string_view value) {
    const std::string name(fieldName);
    try {
        switch (Engine::SetFieldFromText(config, fieldName, value)) {
            case Engine::SetFieldStatus::Set:
            // A field whose kind cannot be set from text is left as it is, with no log line.
            case Engine::SetFieldStatus::UnsupportedKind:
                return;
            case Engine::SetFieldStatus::NotFound:
                Engine::LogError("Field " + name + " not found in AdsConfig");
                return;
            case Engine::SetFieldStatus::NotAnInteger:
                Engine::LogError("Failed to parse '" + std::string(value) +
                                 "' as an integer for field " + name);
                return;
        }
    } catch (const std::exception& error) {
        Engine::LogError("Error setting field " + name + ": " + error.what());
    }
}

// Fetches the document, checks it and applies it. A failed request or an unusable document goes
// through FailDownload, which falls back to the ids files. A refused element stops the work before
// anything is changed, and an error while applying stops it partway.
Engine::Routine AdsConfigLoader::DownloadAdIdsFile() {
    Engine::Runtime& runtime = Engine::CurrentRuntime();
    const std::string_view platformKey =
        runtime.Application().Platform == Engine::Platform::IOS ? KEY_IOS : KEY_ANDROID;
    // MaxBodyBytes caps the size of the body the request accepts.
    auto request = runtime.GetHttp().Get(*_adIdsJson, {.MaxBodyBytes = MaxDocumentBytes});
    co_await request;
    if (!request->Succeeded()) {
        FailDownload(request->Error());
        co_return;
    }
    std::optional<nlohmann::json> elements;
    try {
        elements = PlatformElements(request->Body(), request->Url(), platformKey);
    } catch (const std::exception& error) {
        FailDownload(error.what());
        co_return;
    }
    // A document with nothing for this platform is not an error: the values from the ids files
    // stay and nothing is logged.
    if (!elements) {
        co_return;
    }
    const size_t count = elements->size();
    auto where = [&](size_t index) {
        // Counts from one for the reader: index 0 of three elements reads "element 1 of 3".
        return std::string(platformKey) + " element " + std::to_string(index + 1) + " of " +
               std::to_string(count);
    };
    // Every element is checked before the first is applied, so a bad one cannot leave the
    // record and the facade half overwritten.
    for (size_t i = 0; i < count; ++i) {
        if (auto problem = ElementProblem((*elements)[i])) {
            Engine::LogError("The ad-id document from " + request->Url() +
                             " is not applied: " + where(i) + " is refused, " + *problem);
            co_return;
        }
    }
    // Elements go in document order and each runs all the steps, so where two set the same field
    // the later one wins.
    for (size_t i = 0; i < count; ++i) {
        try {
            // Steps completed before an exception are not undone, which is why the message says
            // where the work stopped.
            AssignIds(parseIDs((*elements)[i]));
        } catch (const std::exception& error) {
            Engine::LogError("The ad-id document from " + request->Url() + " stopped at " +
                             where(i) + ", " + error.what() +
                             "; its later steps and the later elements are not applied");
            co_return;
        }
    }
}

// Has three outcomes: an exception for an unusable document, none when the platform's member is
// missing or null, and otherwise the array. An empty array is a valid result with no elements to
// apply.
std::optional<nlohmann::json> AdsConfigLoader::PlatformElements(const std::string& body,
                                                                const std::string& url,
                                                                std::string_view platformKey) {
    const std::string from = " (" + url + ")";
    if (Engine::Trim(body).empty()) {
        throw std::runtime_error("the document is empty" + from);
    }
    nlohmann::json document;
    // For a body that is not UTF-8 the parser gets empty input and throws, so it is reported as
    // not being JSON.
    try {
        // A body that is not UTF-8 text reads as empty, as the request's text does.
        document = nlohmann::json::parse(Engine::IsValidUtf8(body) ? std::string_view(body)
                                                                   : std::string_view());
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error("the document is not JSON" + from + ": " + error.what());
    }
    if (!document.is_object()) {
        throw std::runtime_error("the document is not a JSON object" + from);
    }
    auto member = document.find(std::string(platformKey));
    if (member == document.end() || member->is_null()) {
        return std::nullopt;
    }
    if (!member->is_array()) {
        throw std::runtime_error("the document's \"" + std::string(platformKey) +
                                 "\" member is not an array" + from);
    }
    // Moved out rather than copied, as the document is a local that ends here.
    return std::move(*member);
}

// Both callers get here before any element is applied, so no remote value is in the record yet.
void AdsConfigLoader::FailDownload(const std::string& error) {
    LoadIds();
    Engine::LogError("Error downloading JSON file: " + error);
}

// Returns the first problem found, or none when the element can be applied. The object test must
// come first, since the member checks look names up in the element.
std::optional<std::string> AdsConfigLoader::ElementProblem(const nlohmann::json& element) {
    if (!element.is_object()) {
        return "it is " + Described(element) + ", not an object";
    }
    for (const RecordId& id : RecordIds) {
        if (auto problem = TextProblem(element, id.Member, false)) {
            return problem;
        }
    }
    for (const Setting& setting : Settings) {
        auto problem =
            setting.Kind == SettingKind::Switch
                ? SwitchProblem(element, setting.Member)
                : TextProblem(element, setting.Member, setting.Kind == SettingKind::Order);
        if (problem) {
            return problem;
        }
    }
    return std::nullopt;
}

// Copies members into AdIdsData without judging them; it relies on ElementProblem having accepted
// the element, because a value of an unusable type would turn silently into none here.
AdIdsData AdsConfigLoader::parseIDs(const nlohmann::json& node) {
    AdIdsData data;
    for (const RecordId& id : RecordIds) {
        // The member access binds tighter than the pointer-to-member operator, so this selects the
        // field of data that id.Data points to.
        data.*id.Data = MemberText(node, id.Member);
    }
    for (const Setting& setting : Settings) {
        data.*setting.Data = MemberText(node, setting.Member);
    }
    return data;
}

// Applies one element as nine numbered steps whose order matters: the record and the order strings
// are in place before the managers are told to use them. An exception in any step ends the whole
// element.
void AdsConfigLoader::AssignIds(const AdIdsData& data) {
    RunStep(1, "ids into the Android record", [&] {
        if (!adsConfigAndroid) {
            throw Engine::MissingObjectError("OrbAds.AdsConfigAndroid");
        }
        // Absent ids are copied too: an element without "BannerID" sets that field to none and
        // drops the value from the ids file. An element therefore has to carry all the ids it
        // wants kept.
        for (const RecordId& id : RecordIds) {
            (*adsConfigAndroid).*id.Record = data.*id.Data;
        }
    });
    RunStep(2, "order strings", [&] {
        // Both strings are obtained before either is stored, so a missing one leaves the facade's
        // two orders unchanged.
        const std::string& interstitial = Required(data.InterstitialOrder, "InterstitialOrder");
        const std::string& rewarded = Required(data.RewardedOrder, "RewardedOrder");
        auto facade = Facade();
        facade->InterstitalAdsOrder = interstitial;
        facade->RewardedAdsOrder = rewarded;
    });
    // Follows step 1, so the Android record already holds the new ids when MAX is told to get
    // them.
    RunStep(3, "MAX GetIds", [] { MaxAdsManager::Instance()->GetIds(); });
    RunStep(4, "facade LoadAd", [] { Facade()->LoadAd(); });
    // Follows step 2, so the facade already holds both new order strings.
    RunStep(5, "facade AssignOrder", [] { Facade()->AssignOrder(); });
    RunStep(6, "DisableAdsVersion", [&] { ApplyVersionSwitch(data.DisableAdsVersion); });
    RunStep(7, "DisableInHouse", [&] {
        // Read into a local first, so an unusable value throws before the facade is looked up or
        // changed; the two steps below do the same.
        bool on = SwitchIsOn(data.DisableInHouse, "DisableInHouse");
        Facade()->DisableInhouse = on;
    });
    RunStep(8, "50PercentAds", [&] {
        bool on = SwitchIsOn(data._50PercentAds, "50PercentAds");
        Facade()->ShowAds50Percent = on;
    });
    RunStep(9, "FirstAdMiss", [&] {
        bool on = SwitchIsOn(data.FirstAdMiss, "FirstAdMiss");
        Facade()->FirstMissAd = on;
    });
}

// Ads go off for this app version only; an absent version never matches. The banner switch
// is never turned back on, so a later element that clears Disable leaves banners off.
void AdsConfigLoader::ApplyVersionSwitch(const std::optional<std::string>& disableAdsVersion) {
    auto facade = Facade();
    const std::string& appVersion = Engine::CurrentRuntime().Application().Version;
    // An exact text comparison: "1.2" does not match an app version of "1.2.0".
    if (!disableAdsVersion || *disableAdsVersion != appVersion) {
        facade->Disable = false;
        return;
    }
    facade->Disable = true;
    // Cleared before the banners are hidden, so the adapters make no new banner request
    // afterwards.
    NativeAdsManager::Instance()->CanShowBanner = false;
    GoogleAdsManager::Instance()->HideBanner();
    LevelPlayAdsManager::Instance()->HideBanner();
    MaxAdsManager::Instance()->HideBanner();
}

}  // namespace OrbAds
