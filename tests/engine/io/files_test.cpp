/*
 * Exercises whole-file reads and writes, moves and the choice of the data folder on the real file
 * system, inside a TempFolder that is removed when the test ends. Failed file operations are
 * expected as IoError, names that lead out of a folder as PathEscapeError.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <sys/stat.h>

#include "engine/io/data_folder.h"
#include "engine/io/files.h"
#include "engine/io/io_errors.h"
#include "engine/io/safe_path.h"
#include "temp_folder.h"

namespace {

using engine::DataFolder;
using engine::Files;

TEST(Files, WholeFileTextAndBytesRoundTrip) {
    TempFolder temp;
    const auto text = temp.Path() / "a.txt";
    Files::WriteAllText(text, "line one\nzwei \xc3\xa9\n");
    EXPECT_TRUE(Files::Exists(text));
    EXPECT_EQ(Files::ReadAllText(text), "line one\nzwei \xc3\xa9\n");
    // Writing over an existing file replaces its whole content, so nothing of the longer text may
    // remain.
    Files::WriteAllText(text, "");
    EXPECT_EQ(Files::ReadAllText(text), "");

    const auto bytes = temp.Path() / "b.bin";
    const std::vector<std::uint8_t> data = {0, 1, 255, 0, 42};
    Files::WriteAllBytes(bytes, data);
    EXPECT_EQ(Files::ReadAllBytes(bytes), data);

    struct stat info {};
    ASSERT_EQ(::stat(bytes.c_str(), &info), 0);
    // Only the owner may read and write the file; the mask drops the file type bits from st_mode.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Nothing but the two files: the temporary files of the writes are gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 2);
}

TEST(Files, DeleteMoveAndTheirErrors) {
    TempFolder temp;
    const auto a = temp.Path() / "a", b = temp.Path() / "b";
    EXPECT_THROW(Files::ReadAllText(a), engine::IoError);
    // Deleting a file that is not there counts as done, while reading or moving it is an error.
    EXPECT_NO_THROW(Files::Delete(a));
    EXPECT_THROW(Files::Move(a, b), engine::IoError);

    Files::WriteAllText(a, "A");
    Files::Move(a, b);
    EXPECT_FALSE(Files::Exists(a));
    EXPECT_EQ(Files::ReadAllText(b), "A");
    Files::WriteAllText(a, "again");
    // Move refuses an existing target and leaves its content alone; Replace is the call that
    // overwrites.
    EXPECT_THROW(Files::Move(a, b), engine::IoError);
    EXPECT_EQ(Files::ReadAllText(b), "A");
    Files::Delete(b);
    EXPECT_FALSE(Files::Exists(b));
    // Writing does not create missing parent folders.
    EXPECT_THROW(Files::WriteAllText(temp.Path() / "missing" / "x", "x"), engine::IoError);

    // Replace takes the place of an existing target; a missing source leaves the target alone.
    Files::WriteAllText(a, "new");
    Files::WriteAllText(b, "old");
    Files::Replace(a, b);
    EXPECT_FALSE(Files::Exists(a));
    EXPECT_EQ(Files::ReadAllText(b), "new");
    // The first Replace moved a away, so the source is missing now.
    EXPECT_THROW(Files::Replace(a, b), engine::IoError);
    EXPECT_EQ(Files::ReadAllText(b), "new");
}

TEST(DataFolder, ExplicitFolderThenXdgThenHome) {
    TempFolder temp;
    EXPECT_EQ(DataFolder::FromEnvironment(temp.Path() / "given").Root(), temp.Path() / "given");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "given"));

    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards oldXdg is only
    // compared with null.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", (temp.Path() / "xdg").c_str(), 1);
    EXPECT_EQ(DataFolder::FromEnvironment({}, "app").Root(), temp.Path() / "xdg" / "app");
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST(DataFolder, NamesResolveOnlyInsideTheFolder) {
    TempFolder temp;
    const DataFolder folder(temp.Path() / "data");
    // One leading slash is accepted and means the folder itself, not the root of the file system.
    EXPECT_EQ(folder.Resolve("/asn.fdat"), folder.Root() / "asn.fdat");
    EXPECT_EQ(folder.Resolve("aforr1234560.sdat"), folder.Root() / "aforr1234560.sdat");
    EXPECT_EQ(folder.Path() + "/asn.fdat", (folder.Root() / "asn.fdat").string());

    // The link points to the parent folder, so "out/secret" leaves the data folder without any
    // ".." in its name.
    std::filesystem::create_symlink(temp.Path(), folder.Root() / "out");
    for (const char* bad : {"", "/", "//etc/passwd", "../x", "/aforr/../../x", "a/../../b", "out/secret", "a\\b"})
        EXPECT_THROW(folder.Resolve(bad), engine::PathEscapeError) << bad;
    // ResolveInside takes no leading slash: an absolute path is refused.
    EXPECT_THROW(engine::ResolveInside(temp.Path(), "/etc/passwd"), engine::PathEscapeError);
}

}  // namespace
