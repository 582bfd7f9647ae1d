// No secret leaves the drive's keeping. A drive is set up by TavikApp with two known
// passwords and a manual key, unlocked, its passwords changed, unlocked with the new ones
// and locked, and a wrong password is tried; then no password (as UTF-8 or UTF-16), no
// password digest and no key (as bytes, hexadecimal or base64) may appear in any file of
// the bay, in any transcript or in anything the programs printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Ids.h"
#include "TempBay.h"
#include "auth/PasswordDigest.h"
#include "resources/ResourceIds.h"

namespace {

namespace fs = std::filesystem;

const std::string kFirst = "Quokka-First-17";
const std::string kSecond = "Wombat-Second-29";
const std::string kNewFirst = "Numbat-Next-41";
const std::string kNewSecond = "Dingo-Next-53";
// 64 bytes, typed as 128 hexadecimal digits.
const std::string kKeyHex =
    "3f9a0c17b2e4d85a6c01f7e29b3d4a5c8e7f60123456789abcdef0fedcba9876"
    "5432100123456789abcdef13579bdf02468ace1122334455667788990aabbccd";

std::string Type(int id, const std::string& text) {
    return "type " + std::to_string(id) + " \"" + text + "\"\n";
}

std::string Hex(const std::string& bytes, bool upper) {
    static const char* const kDigits[] = {"0123456789abcdef", "0123456789ABCDEF"};
    std::string text;
    for (const unsigned char c : bytes) {
        text += kDigits[upper][c >> 4];
        text += kDigits[upper][c & 0x0F];
    }
    return text;
}

// Standard base64 with padding.
std::string Base64(const std::string& bytes) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            group = (group << 8) | (j < n ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        }
        for (std::size_t j = 0; j < 4; ++j) {
            text += j <= n ? kAlphabet[(group >> (18 - 6 * j)) & 0x3F] : '=';
        }
    }
    return text;
}

std::string Unhex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// Each secret in the forms it could leak in, with a name for the failure message.
std::vector<std::pair<std::string, std::string>> SecretForms() {
    std::vector<std::pair<std::string, std::string>> forms;
    for (const std::string& password : {kFirst, kSecond, kNewFirst, kNewSecond}) {
        forms.emplace_back("password " + password, password);
        std::string wide;
        for (const char c : password) {
            wide += c;
            wide += '\0';
        }
        forms.emplace_back("password " + password + " in UTF-16", wide);
        PasswordDigest digest{};
        ComputePasswordDigest(std::u16string(password.begin(), password.end()), digest.data());
        const std::string raw(digest.begin(), digest.end());
        forms.emplace_back("digest of " + password, raw);
        forms.emplace_back("digest of " + password + " in hex", Hex(raw, false));
        forms.emplace_back("digest of " + password + " in HEX", Hex(raw, true));
        forms.emplace_back("digest of " + password + " in base64", Base64(raw));
    }
    const std::string key = Unhex(kKeyHex);
    forms.emplace_back("key", key);
    forms.emplace_back("key's first half", key.substr(0, 32));
    forms.emplace_back("key's last half", key.substr(32));
    forms.emplace_back("key in hex", kKeyHex);
    forms.emplace_back("key in HEX", Hex(key, true));
    forms.emplace_back("key in base64", Base64(key));
    return forms;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SecretsAudit : public ::testing::Test {
  protected:
    void SetUp() override { drive_ = bay_.NewDrive(1024); }

    // TavikApp run on the bay; what it printed is kept for the audit.
    ProgramResult App(const std::string& script) {
        ProgramResult r =
            bay_.Run("TavikApp", script, {}, "en_US.UTF-8", {{"TAVIK_RECONNECT_MS", "100"}});
        printed_.push_back({"TavikApp output", r.out + r.err});
        return r;
    }
    std::string BayTool(const std::vector<std::string>& args) {
        const ProgramResult r = bay_.Bay(args);
        printed_.push_back({"tavik-bay output", r.out + r.err});
        return r.out;
    }

    TempBay bay_;
    int drive_ = 0;
    std::vector<std::pair<std::string, std::string>> printed_;  // where, what
};

TEST(SecretsAuditForms, Base64MatchesKnownEncodings) {
    EXPECT_EQ(Base64("Man"), "TWFu");
    EXPECT_EQ(Base64("Ma"), "TWE=");
    EXPECT_EQ(Base64("M"), "TQ==");
    EXPECT_EQ(Base64(std::string("\xff\x00\xfe\x01", 4)), "/wD+AQ==");
}

TEST_F(SecretsAudit, NoPasswordDigestOrKeyLeavesTheDrive) {
    // First setup: areas with a secure one, two passwords, a manual key.
    ProgramResult run =
        App("answer ok\n"
            "click IDC_AREA_SETTINGS\n" +
            Type(IDC_DISK1_SIZE, "100") + Type(IDC_DISK2_SIZE, "200") +
            "click IDC_DISK2_SECURE\nkey enter\n" + "click IDC_PASSWORD_SETTINGS\n" +
            Type(IDC_1ST_PASSWORD, kFirst) + Type(IDC_1ST_PASSWORD_AGAIN, kFirst) +
            "click IDC_FIRST_AND_SECOND\n" + Type(IDC_2ND_PASSWORD, kSecond) +
            Type(IDC_2ND_PASSWORD_AGAIN, kSecond) + Type(IDC_TRIALS, "3") + "key enter\n" +
            "click IDC_MANUAL_KEY\nclick IDC_ENCRYPTION_KEY\n" + Type(IDC_KEY, kKeyHex) +
            "key enter\n" + "click IDOK\n" +
            "expect msgbox 60\nanswer ok\nexpect end IDD_SETTING 60\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_EQ(bay_.Show(drive_, "key"), "manual");
    ASSERT_EQ(bay_.Show(drive_, "state"), "2");

    // A wrong 1st password, then the unlock, and Setup to change both passwords.
    run = App(Type(IDC_PASSWORD, "not-" + kFirst) + "key enter\nanswer ok\nclose\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_NE(run.out.find("AUTHENTICATION FAILED."), std::string::npos) << run.out;
    run =
        App(Type(IDC_PASSWORD, kFirst) + "key enter\n" + Type(IDC_PASSWORD, kSecond) +
            "key enter\n" + "click IDC_SETUP\nanswer ok\n" + "click IDC_PASSWORD_SETTINGS\n" +
            Type(IDC_CURRENT_1ST_PASSWORD, kFirst) + Type(IDC_NEW_1ST_PASSWORD, kNewFirst) +
            Type(IDC_NEW_1ST_PASSWORD_AGAIN, kNewFirst) + Type(IDC_CURRENT_2ND_PASSWORD, kSecond) +
            Type(IDC_NEW_2ND_PASSWORD, kNewSecond) + Type(IDC_NEW_2ND_PASSWORD_AGAIN, kNewSecond) +
            Type(IDC_TRIALS, "3") + "key enter\nclick IDOK\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    // The new passwords unlock it; then Lock.
    BayTool({"unplug", std::to_string(drive_)});
    BayTool({"plug", std::to_string(drive_)});
    run = App(Type(IDC_PASSWORD, kNewFirst) + "key enter\n" + Type(IDC_PASSWORD, kNewSecond) +
              "key enter\nclick IDC_LOCK\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find(Ids("dialog end IDD_UNLOCKED IDC_LOCK")), std::string::npos) << run.out;
    EXPECT_EQ(bay_.Show(drive_, "state"), "2");
    BayTool({"show", std::to_string(drive_)});
    BayTool({"list"});
    BayTool({"volumes"});

    for (const auto& entry : fs::recursive_directory_iterator(bay_.Path())) {
        if (entry.is_regular_file()) {
            printed_.push_back({entry.path().string(), ReadAll(entry.path())});
        }
    }
    for (const auto& [where, text] : printed_) {
        for (const auto& [name, form] : SecretForms()) {
            EXPECT_EQ(text.find(form), std::string::npos) << name << " in " << where;
        }
    }
}

}  // namespace
