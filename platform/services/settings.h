#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vl {

// The key-value settings store. Values live in memory and reach the disk on
// flush(), which replaces the file atomically: a crash mid-write leaves the
// previous file or the new one, never a torn one.
//
// File format (text, one entry a line):
//   velorin-settings 1
//   b SoundOn=1
//   i Count=3
//   s Name=text with %25, %0A and %0D escaped
//   end <entries> <crc32 of every byte above this line, 8 hex digits>
// Anything else -- a bad header, a bad line, a missing or wrong end line,
// bytes after it -- makes the whole file read as empty (and is logged).
class Settings {
public:
    static Settings& instance();

    // The folder holding the file. An explicit folder wins over
    // $VELORIN_DATA_DIR, which wins over $XDG_DATA_HOME/velorin and
    // ~/.local/share/velorin. "" goes back to the environment's choice.
    // Changing it drops the values in memory; they are read again from the
    // new folder on next use.
    static void set_folder(const std::string& path);
    std::string folder();
    std::string file_path();
    static constexpr const char* kFileName = "settings.txt";

    bool get_bool(const std::string& key, bool fallback = false);
    int get_int(const std::string& key, int fallback = 0);
    std::string get_string(const std::string& key, const std::string& fallback = "");
    bool has(const std::string& key);

    // Keys must be non-empty and free of '=', '%', line breaks and spaces at
    // either end; other keys are refused (and logged).
    bool set_bool(const std::string& key, bool value);
    bool set_int(const std::string& key, int value);
    bool set_string(const std::string& key, const std::string& value);
    void remove(const std::string& key);
    void clear();

    // Every value as the file stores it: type 'b' ("0" or "1"), 'i' (a
    // whole number) or 's' (any text). A run's recording keeps the values
    // it started from.
    struct Entry {
        char type;
        std::string key, text;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries();
    // False (and nothing set) for a bad key, type or text.
    bool set_entry(const Entry& e);

    // Every write and flush shows in the trace (--trace) with its time.
    // Writes the file if anything changed since the last load or flush.
    // Creates the folder when needed. False (and logged) on any I/O error;
    // the values stay in memory and a later flush tries again.
    bool flush();

    // Forgets the values in memory and reads the file again.
    void reload();

    // Test hook: writes and syncs the temporary file exactly as flush()
    // does, then stops before the rename, as a process killed there would.
    bool write_temp_and_stop_for_test();
    // The temporary file the last flush (or the hook) wrote; each flush
    // writes its own, in the same folder.
    std::string temp_path();

private:
    struct Value {
        char type;  // 'b', 'i' or 's'
        std::string text;
        bool operator==(const Value&) const = default;
    };

    void ensure_loaded_locked();
    std::string folder_locked();
    std::string serialise_locked() const;
    bool flush_locked();
    bool write_temp_locked(const std::string& dir, std::string& tmp);
    bool set_locked(const std::string& key, char type, std::string text);
    const Value* find_locked(const std::string& key);

    std::mutex mu_;
    std::string explicit_folder_;
    std::string resolved_folder_;
    bool loaded_ = false;
    bool dirty_ = false;
    std::map<std::string, Value> values_;
    std::string last_temp_;
};

}  // namespace vl
