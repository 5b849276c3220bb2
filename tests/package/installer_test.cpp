// The setup disk's installer end to end, without touching the system: the Debian package
// is built from this build tree, a disk is made by a copy of rt593-cli in a temporary
// program folder, the disk's installer unpacks the package into a temporary root and
// puts the disk's password file in its etc/rt593, and the unpacked rt593-cli accepts
// the disk's password.
#include "access/setup_fixture.h"
#include "files/password_file.h"
#include "support/run_program.h"

#include <sys/stat.h>

namespace rt593::test {
namespace {

const fs::path build_dir = RT593_BUILD_DIR;
const fs::path source_dir = RT593_SOURCE_DIR;

ProgramRun sh(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
{
    return run_program("/bin/sh", args, env);
}

std::string run_ok(const fs::path& program, const std::vector<std::string>& args)
{
    const ProgramRun r = run_program(program, args);
    EXPECT_EQ(r.status, 0) << program << ": " << r.err;
    return r.out;
}

class Installer : public ::testing::Test {
protected:
    // The package is built once for all the tests here (a few seconds).
    static void SetUpTestSuite()
    {
        work_ = new TempDir;
        built_ = sh({(source_dir / "packaging" / "make-installer.sh").string(), build_dir.string(),
                     (work_->path() / "csins.dat").string(), (work_->path() / "cpack").string()});
    }
    static void TearDownTestSuite()
    {
        delete work_;
        work_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(built_.status, 0) << built_.err; }

    static fs::path installer() { return work_->path() / "csins.dat"; }
    static fs::path package()
    {
        for (const auto& e : fs::directory_iterator(work_->path() / "cpack"))
            if (e.path().extension() == ".deb")
                return e.path();
        return {};
    }

    // A program folder with the installer and a copy of rt593-cli, and a disk made in it.
    fs::path make_disk()
    {
        const fs::path program = dir.path() / "program";
        fs::create_directories(program);
        fs::copy_file(installer(), program / "csins.dat");
        fs::copy_file(build_dir / "bin" / "rt593-cli", program / "rt593-cli");
        const ProgramRun r = run_program(program / "rt593-cli", {"setup-disk", "--level", "2", "--yes"},
                                         {"RT593_MASTER_PASSWORD=Teal_Vix", "RT593_USER_PASSWORD=3F1234"});
        EXPECT_EQ(r.status, 0) << r.err;
        return program / "data";
    }

    TempDir dir;
    static inline TempDir* work_ = nullptr;
    static inline ProgramRun built_;
};

TEST_F(Installer, ThePackageHoldsTheProgramsLinksDesktopEntriesIconAndItsDependencies)
{
    const fs::path deb = package();
    ASSERT_FALSE(deb.empty());
    const std::string contents = run_ok("/usr/bin/dpkg-deb", {"--contents", deb.string()});
    for (const char* entry :
         {"./usr/bin/rt593\n", "./usr/bin/rt593-lpt\n", "./usr/bin/rt593-cli\n", "./usr/bin/rt593-boardsim\n",
          "./usr/share/applications/rt593.desktop\n", "./usr/share/applications/rt593-lpt.desktop\n",
          "./usr/share/icons/hicolor/scalable/apps/rt593.svg\n", "./usr/share/doc/rt593/copyright\n",
          "./usr/share/doc/rt593/changelog.gz\n"})
        EXPECT_NE(contents.find(entry), std::string::npos) << entry << contents;
    EXPECT_EQ(contents.find("./opt/"), std::string::npos) << contents;
    // The package inside a setup disk cannot carry that disk's installer.
    EXPECT_EQ(contents.find("csins.dat"), std::string::npos) << contents;

    // The version counts the commits: every build of main is newer than the one before.
    const std::string version = run_ok("/usr/bin/dpkg-deb", {"--field", deb.string(), "Version"});
    EXPECT_EQ(version.rfind("1.09.", 0), 0u) << version;
    EXPECT_GT(std::stoi(version.substr(5)), 0) << version;

    EXPECT_EQ(run_ok("/usr/bin/dpkg-deb", {"--field", deb.string(), "Package"}), "rt593\n");
    // Found by dpkg-shlibdeps in the programs, not written by hand.
    const std::string depends = run_ok("/usr/bin/dpkg-deb", {"--field", deb.string(), "Depends"});
    for (const char* library : {"libqt6core6", "libqt6widgets6", "libqt6serialport6", "libc6"})
        EXPECT_NE(depends.find(library), std::string::npos) << depends;

    const std::string postinst = run_ok("/usr/bin/dpkg-deb", {"--info", deb.string(), "postinst"});
    EXPECT_NE(postinst.find("usermod -a -G dialout USER"), std::string::npos) << postinst;
    EXPECT_NE(postinst.find("usermod -a -G lp USER"), std::string::npos) << postinst;
    // A purge takes the machine's files (the master password's hash among them) along.
    const std::string postrm = run_ok("/usr/bin/dpkg-deb", {"--info", deb.string(), "postrm"});
    EXPECT_NE(postrm.find("rm -rf /etc/rt593"), std::string::npos) << postrm;
}

TEST_F(Installer, TheDisksInstallerPutsThePackageAndTheDisksPasswordInPlace)
{
    const fs::path disk = make_disk();
    ASSERT_TRUE(fs::exists(disk / "setup.sh"));
    const fs::path root = dir.path() / "root";

    const ProgramRun setup = sh({(disk / "setup.sh").string(), "--root", root.string()});
    ASSERT_EQ(setup.status, 0) << setup.err;
    const fs::path folder = root / "etc" / "rt593";
    EXPECT_EQ(read_bytes(folder / "pager.dat"), read_bytes(disk / "pager.dat"));
    struct stat st {};
    ASSERT_EQ(::stat((folder / "pager.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    const PasswordFileContents c = decode_password_file(read_bytes(folder / "pager.dat"));
    EXPECT_EQ(c.user_level, 2);
    EXPECT_EQ(c.password, "3F1234");

    // Installed in ROOT/usr/bin, the program reads ROOT/etc/rt593/pager.dat.
    const fs::path cli = root / "usr" / "bin" / "rt593-cli";
    const ProgramRun right = run_program(cli, {"--simulate", "firmware"}, {"RT593_PASSWORD=3f1234"});
    EXPECT_EQ(right.status, 0) << right.err;
    EXPECT_NE(right.out.find("The version is"), std::string::npos) << right.out;
    const ProgramRun wrong = run_program(cli, {"--simulate", "firmware"}, {"RT593_PASSWORD=3F1235"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("Password Error!"), std::string::npos) << wrong.err;
}

TEST_F(Installer, ADisksPasswordFileOfTheWrongSizeIsNotInstalled)
{
    const fs::path disk = make_disk();
    write_text(disk / "pager.dat", "short");
    const fs::path root = dir.path() / "root";
    const ProgramRun setup = sh({(disk / "setup.sh").string(), "--root", root.string()});
    EXPECT_NE(setup.status, 0);
    EXPECT_NE(setup.err.find("pager.dat is not a password file (it has 5 bytes, not 101); nothing was installed"),
              std::string::npos)
        << setup.err;
    // Checked before the package is installed: nothing is there.
    EXPECT_FALSE(fs::exists(root));
}

// The installer script itself, around a stand-in package: no CPack needed.
class InstallerScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        write_text(package, std::string("!<arch>\n") + std::string(3000, '\x7f') + "\nend");
        const ProgramRun r = sh({(source_dir / "packaging" / "make-installer.sh").string(), "--wrap",
                                 package.string(), installer.string()});
        ASSERT_EQ(r.status, 0) << r.err;
    }

    TempDir dir;
    const fs::path package = dir.path() / "rt593_9.99_test.deb";
    const fs::path installer = dir.path() / "setup.sh";
};

TEST_F(InstallerScript, CarriesThePackageUnchanged)
{
    const fs::path out = dir.path() / "out.deb";
    const ProgramRun r = sh({installer.string(), "--extract", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(out), read_bytes(package));
}

TEST_F(InstallerScript, ADamagedInstallerInstallsNothing)
{
    {
        std::fstream f(installer, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(-100, std::ios::end);
        f.put('\x5a');
    }
    const fs::path root = dir.path() / "root";
    const fs::path out = dir.path() / "out.deb";
    for (const auto& args : {std::vector<std::string>{installer.string(), "--root", root.string()},
                             std::vector<std::string>{installer.string(), "--extract", out.string()}}) {
        const ProgramRun r = sh(args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find("damaged (checksum mismatch)"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(root));
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace rt593::test
