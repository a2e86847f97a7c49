#include "platform/memory_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace parvell::files::memfs {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 16;

// A block of zeros to compare written bytes against: zeros written where nothing was written yet
// keep the block unallocated.
const char* zeros() {
  static const auto* block = new char[kBlock]();
  return block;
}

bool allZero(const char* p, std::size_t n) { return std::memcmp(p, zeros(), n) == 0; }

// Blocks of removed files are kept for the next files: a fuzzer makes and drops files of many
// megabytes for every input, and fresh memory for each would cost a page fault every 4 kB.
class BlockPool {
 public:
  std::unique_ptr<char[]> take() {
    std::unique_ptr<char[]> block;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (!spare_.empty()) {
        block = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    // Not zero-filled: the file zeroes what it does not write (see Contents).
    if (!block) block.reset(new char[kBlock]);
    return block;
  }
  void give(std::unique_ptr<char[]> block) {
    if (!block) return;
    std::lock_guard<std::mutex> guard(lock_);
    if (spare_.size() < kKept) spare_.push_back(std::move(block));
  }

 private:
  static constexpr std::size_t kKept = 1024;  // 64 MB
  std::mutex lock_;
  std::vector<std::unique_ptr<char[]>> spare_;
};

BlockPool& pool() {
  static BlockPool* p = new BlockPool;  // outlives the files of static objects
  return *p;
}

}  // namespace

// The bytes of a file. Bytes before size in an allocated block are the file's; bytes past it are
// left as they are (a block is 64 kB, most files far smaller) and zeroed when the file grows over
// them.
struct Contents {
  int mode = 0644;  // the permission bits
  std::int64_t size = 0;
  std::uint64_t id = nextId();
  const Handle* lockedBy = nullptr;
  // What a flush put on the disk (tracked only while durability is; null: nothing yet).
  std::shared_ptr<const std::string> onDisk;

  static std::uint64_t nextId() {
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1);
  }
  std::vector<std::unique_ptr<char[]>> blocks;  // null: zeros

  Contents() = default;
  Contents(const Contents&) = delete;
  Contents& operator=(const Contents&) = delete;
  ~Contents() {
    for (auto& b : blocks) pool().give(std::move(b));
  }

  std::size_t readAt(std::int64_t offset, void* buffer, std::size_t n) const {
    if (offset < 0 || offset >= size) return 0;
    n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), size - offset));
    char* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
      const std::uint64_t at = static_cast<std::uint64_t>(offset) + done;
      const std::size_t b = static_cast<std::size_t>(at / kBlock);
      const std::size_t in = static_cast<std::size_t>(at % kBlock);
      const std::size_t take = std::min(n - done, kBlock - in);
      if (b < blocks.size() && blocks[b]) {
        std::memcpy(out + done, blocks[b].get() + in, take);
      } else {
        std::memset(out + done, 0, take);
      }
      done += take;
    }
    return n;
  }

  // Zeros from..to - 1 in the allocated blocks (the unallocated ones read as zeros).
  void zeroRange(std::int64_t from, std::int64_t to) {
    while (from < to) {
      const std::size_t b = static_cast<std::size_t>(static_cast<std::uint64_t>(from) / kBlock);
      const std::size_t in = static_cast<std::size_t>(static_cast<std::uint64_t>(from) % kBlock);
      const std::size_t take = static_cast<std::size_t>(
          std::min<std::int64_t>(to - from, static_cast<std::int64_t>(kBlock - in)));
      if (b < blocks.size() && blocks[b]) std::memset(blocks[b].get() + in, 0, take);
      from += static_cast<std::int64_t>(take);
    }
  }

  void writeAt(std::int64_t offset, const char* data, std::size_t n) {
    if (offset > size) zeroRange(size, offset);
    std::size_t done = 0;
    while (done < n) {
      const std::uint64_t at = static_cast<std::uint64_t>(offset) + done;
      const std::size_t b = static_cast<std::size_t>(at / kBlock);
      const std::size_t in = static_cast<std::size_t>(at % kBlock);
      const std::size_t take = std::min(n - done, kBlock - in);
      if (b >= blocks.size()) blocks.resize(b + 1);
      if (!blocks[b]) {
        if (allZero(data + done, take)) {
          done += take;
          continue;
        }
        blocks[b] = pool().take();
        // The block held zeros: what of it lies in the file around the bytes written stays so.
        const std::int64_t start = static_cast<std::int64_t>(b * kBlock);
        const std::int64_t known = std::max(size, offset);
        std::memset(blocks[b].get(), 0, in);
        const std::size_t after = in + take;
        if (start + static_cast<std::int64_t>(after) < known) {
          std::memset(blocks[b].get() + after, 0,
                      static_cast<std::size_t>(std::min<std::int64_t>(known - start, kBlock)) - after);
        }
      }
      std::memcpy(blocks[b].get() + in, data + done, take);
      done += take;
    }
    size = std::max<std::int64_t>(size, offset + static_cast<std::int64_t>(n));
  }

  void resize(std::int64_t to) {
    if (to < size) {
      const std::size_t keep = static_cast<std::size_t>((to + kBlock - 1) / kBlock);
      while (blocks.size() > keep) {
        pool().give(std::move(blocks.back()));
        blocks.pop_back();
      }
    } else {
      zeroRange(size, to);
    }
    size = to;
  }
};

namespace {

struct Node {
  bool folder = false;
  std::shared_ptr<Contents> contents = std::make_shared<Contents>();  // a folder's: its mode only
};

struct State {
  std::mutex lock;
  std::map<std::string, Node> nodes;  // by absolute path in generic form, without a trailing '/'
  fs::path working = "/";
  // While durability is tracked: each folder's entries as its last flush left them.
  bool tracking = false;
  std::map<std::string, Node> durable;
};

State& state() {
  static State* s = new State;  // outlives the destructors of static objects that remove files
  return *s;
}

fs::path absoluteLocked(const fs::path& path) {
  if (path.has_root_directory()) return path;
  return state().working / path;
}

// The length of a key's root: "/" or, on Windows, "c:/".
std::size_t rootLength(const std::string& text) {
  if (text.size() >= 3 && text[1] == ':' && text[2] == '/') return 3;
  if (text.size() >= 2 && text[1] == ':') return 2;
  return text.empty() || text[0] != '/' ? 0 : 1;
}

// The absolute path in generic form with "." and ".." taken out and no '/' at the end: the key
// of the map. Plain string work, as every call of the file layer makes one.
std::string keyOf(const fs::path& path) {
#ifdef _WIN32
  std::string given = path.generic_string();
#else
  // On POSIX the native form is the generic one: no copy.
  const std::string& given = path.native();
#endif
  std::size_t root = rootLength(given);
  std::string joined;
  if (root == 0 || (root == 2 && given.size() >= 2 && given[1] == ':')) {
    // Relative (or drive-relative): from the working folder.
    joined = state().working.generic_string();
    if (joined.empty() || joined.back() != '/') joined += '/';
    joined.append(given, root, std::string::npos);
  }
  const std::string& text = joined.empty() ? given : joined;
  root = rootLength(text);
  std::string key;
  key.reserve(text.size());
  key.assign(text, 0, root);
  const std::size_t keyRoot = key.size();
  std::size_t at = root;
  while (at <= text.size()) {
    std::size_t slash = text.find('/', at);
    if (slash == std::string::npos) slash = text.size();
    const std::string_view part(text.data() + at, slash - at);
    if (part == "..") {
      // Back to the '/' before the last component, never above the root.
      const std::size_t cut = key.find_last_of('/');
      key.resize(cut == std::string::npos || cut < keyRoot ? keyRoot : std::max(cut, keyRoot));
    } else if (!part.empty() && part != ".") {
      if (key.size() > keyRoot) key += '/';
      key.append(part);
    }
    at = slash + 1;
  }
  return key;
}

bool isRootKey(const std::string& key) { return rootLength(key) == key.size(); }

std::string parentKey(const std::string& key) {
  const std::size_t root = rootLength(key);
  const std::size_t cut = key.find_last_of('/');
  if (cut == std::string::npos || cut < root) return key.substr(0, root);
  return key.substr(0, std::max(cut, root));
}

// The kind of what is at key: a root always is a folder.
Kind kindLocked(const std::string& key) {
  if (isRootKey(key)) return Kind::Folder;
  const auto it = state().nodes.find(key);
  if (it == state().nodes.end()) return Kind::None;
  return it->second.folder ? Kind::Folder : Kind::File;
}

// errno for a new entry at key whose folder is missing or is a file.
int parentError(const std::string& key) {
  switch (kindLocked(parentKey(key))) {
    case Kind::Folder: return 0;
    case Kind::File: return ENOTDIR;
    case Kind::None: return ENOENT;
  }
  return ENOENT;
}

bool writableMode(int mode) { return (mode & 0222) != 0; }

// Every key inside the folder at key, in order.
template <typename F>
void forEachInside(const std::string& key, F&& f) {
  const std::string prefix = key.back() == '/' ? key : key + "/";
  auto& nodes = state().nodes;
  for (auto it = nodes.lower_bound(prefix); it != nodes.end() && it->first.compare(0, prefix.size(), prefix) == 0;) {
    auto next = std::next(it);
    f(it);
    it = next;
  }
}

}  // namespace

int open(const fs::path& path, OpenAs how, Handle& out) {
  std::lock_guard<std::mutex> guard(state().lock);
  const std::string key = keyOf(path);
  auto& nodes = state().nodes;
  auto it = nodes.find(key);
  if (isRootKey(key) || (it != nodes.end() && it->second.folder)) return EISDIR;
  out = Handle{};
  if (it == nodes.end()) {
    if (how == OpenAs::Read) return parentError(key) == ENOTDIR ? ENOTDIR : ENOENT;
    if (const int err = parentError(key)) return err;
    it = nodes.emplace(key, Node{}).first;
  } else {
    if (how == OpenAs::CreateNew) return EEXIST;
    if (how != OpenAs::Read && !writableMode(it->second.contents->mode)) return EACCES;
    if (how == OpenAs::CreateOrTruncate) it->second.contents->resize(0);
  }
  out.contents = it->second.contents;
  out.append = how == OpenAs::Append;
  out.writable = how != OpenAs::Read;
  return 0;
}

std::int64_t size(const Handle& h) {
  std::lock_guard<std::mutex> guard(state().lock);
  return h.contents->size;
}

std::size_t readAt(const Handle& h, std::int64_t offset, void* buffer, std::size_t n) {
  std::lock_guard<std::mutex> guard(state().lock);
  return h.contents->readAt(offset, buffer, n);
}

void write(Handle& h, const void* data, std::size_t n) {
  std::lock_guard<std::mutex> guard(state().lock);
  if (h.append) h.position = h.contents->size;
  h.contents->writeAt(h.position, static_cast<const char*>(data), n);
  h.position += static_cast<std::int64_t>(n);
}

int rename(const fs::path& from, const fs::path& to) {
  std::lock_guard<std::mutex> guard(state().lock);
  const std::string src = keyOf(from);
  const std::string dst = keyOf(to);
  const Kind what = kindLocked(src);
  if (what == Kind::None) return ENOENT;
  if (src == dst) return 0;
  if (const int err = parentError(dst)) return err;
  const Kind there = kindLocked(dst);
  auto& nodes = state().nodes;
  if (what == Kind::File) {
    if (there == Kind::Folder) return EISDIR;
    Node node = std::move(nodes[src]);
    nodes.erase(src);
    nodes[dst] = std::move(node);
    return 0;
  }
  // A folder: into a name that is free or an empty folder, never into itself.
  if (isRootKey(src) || dst.compare(0, src.size() + 1, src + "/") == 0) return EINVAL;
  if (there == Kind::File) return ENOTDIR;
  if (there == Kind::Folder) {
    bool empty = true;
    forEachInside(dst, [&](auto) { empty = false; });
    if (!empty) return ENOTEMPTY;
  }
  std::vector<std::pair<std::string, Node>> moved;
  forEachInside(src, [&](auto it) {
    moved.emplace_back(dst + it->first.substr(src.size()), std::move(it->second));
    nodes.erase(it);
  });
  Node self = std::move(nodes[src]);
  nodes.erase(src);
  nodes[dst] = std::move(self);
  for (auto& m : moved) nodes[m.first] = std::move(m.second);
  return 0;
}

int remove(const fs::path& path, bool* removed) {
  std::lock_guard<std::mutex> guard(state().lock);
  *removed = false;
  const std::string key = keyOf(path);
  const Kind what = kindLocked(key);
  if (what == Kind::None) return parentError(key) == ENOTDIR ? ENOTDIR : 0;
  if (isRootKey(key)) return EBUSY;
  if (what == Kind::Folder) {
    bool empty = true;
    forEachInside(key, [&](auto) { empty = false; });
    if (!empty) return ENOTEMPTY;
  }
  state().nodes.erase(key);
  *removed = true;
  return 0;
}

int removeAll(const fs::path& path) {
  std::lock_guard<std::mutex> guard(state().lock);
  const std::string key = keyOf(path);
  if (isRootKey(key)) return EBUSY;
  if (kindLocked(key) == Kind::Folder) forEachInside(key, [&](auto it) { state().nodes.erase(it); });
  state().nodes.erase(key);
  return 0;
}

int makeFolder(const fs::path& path, bool* made) {
  std::lock_guard<std::mutex> guard(state().lock);
  *made = false;
  const std::string key = keyOf(path);
  const Kind what = kindLocked(key);
  if (what == Kind::Folder) return 0;
  if (what == Kind::File) return EEXIST;
  if (const int err = parentError(key)) return err;
  Node node;
  node.folder = true;
  node.contents->mode = 0755;
  state().nodes.emplace(key, std::move(node));
  *made = true;
  return 0;
}

int resize(const fs::path& path, std::int64_t size) {
  std::lock_guard<std::mutex> guard(state().lock);
  if (size < 0) return EINVAL;
  const std::string key = keyOf(path);
  const auto it = state().nodes.find(key);
  if (it == state().nodes.end()) return isRootKey(key) ? EISDIR : ENOENT;
  if (it->second.folder) return EISDIR;
  it->second.contents->resize(size);
  return 0;
}

int modeOf(const fs::path& path) {
  std::lock_guard<std::mutex> guard(state().lock);
  const std::string key = keyOf(path);
  if (isRootKey(key)) return 0755;
  const auto it = state().nodes.find(key);
  return it == state().nodes.end() ? -1 : it->second.contents->mode;
}

int setMode(const fs::path& path, int mode) {
  std::lock_guard<std::mutex> guard(state().lock);
  const auto it = state().nodes.find(keyOf(path));
  if (it == state().nodes.end()) return ENOENT;
  it->second.contents->mode = mode & 07777;
  return 0;
}

void setMode(Handle& h, int mode) {
  std::lock_guard<std::mutex> guard(state().lock);
  h.contents->mode = mode & 07777;
}

Kind kindOf(const fs::path& path) {
  std::lock_guard<std::mutex> guard(state().lock);
  return kindLocked(keyOf(path));
}

std::int64_t fileSize(const fs::path& path) {
  std::lock_guard<std::mutex> guard(state().lock);
  const auto it = state().nodes.find(keyOf(path));
  if (it == state().nodes.end() || it->second.folder) return -1;
  return it->second.contents->size;
}

int forEachEntry(const fs::path& folder, const EntryVisitor& visit) {
  std::lock_guard<std::mutex> guard(state().lock);
  const std::string key = keyOf(folder);
  const Kind what = kindLocked(key);
  if (what == Kind::None) return ENOENT;
  if (what == Kind::File) return ENOTDIR;
  const std::size_t from = key.back() == '/' ? key.size() : key.size() + 1;
  bool more = true;
  forEachInside(key, [&](auto it) {
    if (!more || it->first.find('/', from) != std::string::npos) return;  // stopped, or deeper down
    more = visit(std::string_view(it->first).substr(from), !it->second.folder);
  });
  return 0;
}

int list(const fs::path& folder, std::vector<Entry>& out) {
  out.clear();
  return forEachEntry(folder, [&](std::string_view entry, bool isFile) {
  // Named as the folder was given, as a directory iterator names its entries.
#ifdef _WIN32
    out.push_back({folder / std::string(entry), isFile});
#else
    // One string made into one path: a path's "/" parses the whole of it again.
    std::string name = folder.native();
    if (!name.empty() && name.back() != '/') name += '/';
    name.append(entry);
    out.push_back({fs::path(std::move(name)), isFile});
#endif
    return true;
  });
}

fs::path workingFolder() {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().working;
}

void setWorkingFolder(const fs::path& folder) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().working = fs::path(keyOf(folder));
}

fs::path absolute(const fs::path& path) {
  std::lock_guard<std::mutex> guard(state().lock);
  return absoluteLocked(path);
}

bool tryLock(Handle& h) {
  std::lock_guard<std::mutex> guard(state().lock);
  if (h.contents->lockedBy != nullptr && h.contents->lockedBy != &h) return false;
  h.contents->lockedBy = &h;
  h.locked = true;
  return true;
}

void unlock(Handle& h) {
  std::lock_guard<std::mutex> guard(state().lock);
  if (h.locked && h.contents && h.contents->lockedBy == &h) h.contents->lockedBy = nullptr;
  h.locked = false;
}

std::uint64_t idOf(const Handle& h) { return h.contents->id; }

FileIdentity identityOf(const fs::path& path) {
  std::lock_guard<std::mutex> guard(state().lock);
  const auto it = state().nodes.find(keyOf(path));
  FileIdentity out;
  if (it == state().nodes.end() || it->second.folder) return out;
  out.inode = it->second.contents->id;
  out.size = it->second.contents->size;
  return out;
}

namespace {

std::shared_ptr<const std::string> bytesOf(const Contents& c) {
  auto bytes = std::make_shared<std::string>(static_cast<std::size_t>(c.size), '\0');
  c.readAt(0, bytes->data(), bytes->size());
  return bytes;
}

// The keys right inside the folder at key, of a map of nodes.
template <typename F>
void forEachChild(std::map<std::string, Node>& nodes, const std::string& key, F&& f) {
  const std::string prefix = key.back() == '/' ? key : key + "/";
  for (auto it = nodes.lower_bound(prefix); it != nodes.end() && it->first.compare(0, prefix.size(), prefix) == 0;) {
    auto next = std::next(it);
    if (it->first.find('/', prefix.size()) == std::string::npos) f(it);
    it = next;
  }
}

}  // namespace

void syncFile(const Handle& h) {
  std::lock_guard<std::mutex> guard(state().lock);
  if (state().tracking) h.contents->onDisk = bytesOf(*h.contents);
}

int syncFile(const fs::path& path) {
  std::lock_guard<std::mutex> guard(state().lock);
  const auto it = state().nodes.find(keyOf(path));
  if (it == state().nodes.end()) return ENOENT;
  if (state().tracking && !it->second.folder) it->second.contents->onDisk = bytesOf(*it->second.contents);
  return 0;
}

int syncFolder(const fs::path& path) {
  std::lock_guard<std::mutex> guard(state().lock);
  const std::string key = keyOf(path);
  const Kind what = kindLocked(key);
  if (what == Kind::None) return ENOENT;
  if (what == Kind::File) return ENOTDIR;
  if (!state().tracking) return 0;
  auto& durable = state().durable;
  forEachChild(durable, key, [&](auto it) { durable.erase(it); });
  forEachChild(state().nodes, key, [&](auto it) { durable[it->first] = it->second; });
  return 0;
}

void trackDurability(bool on) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().tracking = on;
  state().durable.clear();
  for (auto& [key, node] : state().nodes) {
    node.contents->onDisk = on && !node.folder ? bytesOf(*node.contents) : nullptr;
    if (on) state().durable[key] = node;
  }
}

}  // namespace parvell::files::memfs

namespace parvell::files {

struct DiskImage {
  struct Item {
    bool folder;
    int mode;
    std::uint64_t id;  // a file keeps its number across a power cut, as an inode does
    std::shared_ptr<const std::string> bytes;
  };
  std::map<std::string, Item> items;  // by key, folders before what they hold
};

}  // namespace parvell::files

namespace parvell::files::memfs {

std::shared_ptr<const DiskImage> diskImage() {
  std::lock_guard<std::mutex> guard(state().lock);
  auto image = std::make_shared<DiskImage>();
  for (const auto& [key, node] : state().durable) {
    // An entry whose folder never reached the disk is lost with it.
    const std::string parent = parentKey(key);
    if (!isRootKey(parent)) {
      const auto p = image->items.find(parent);
      if (p == image->items.end() || !p->second.folder) continue;
    }
    image->items[key] = {node.folder, node.contents->mode, node.contents->id,
                         node.folder ? nullptr : node.contents->onDisk};
  }
  return image;
}

void restore(const DiskImage& image) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().nodes.clear();
  state().durable.clear();
  for (const auto& [key, item] : image.items) {
    Node node;
    node.folder = item.folder;
    node.contents->mode = item.mode;
    node.contents->id = item.id;
    if (item.bytes) {
      node.contents->writeAt(0, item.bytes->data(), item.bytes->size());
      node.contents->onDisk = item.bytes;
    }
    state().nodes[key] = node;
    state().durable[key] = node;
  }
}

void reset() {
  std::lock_guard<std::mutex> guard(state().lock);
  state().nodes.clear();
  state().durable.clear();
  state().tracking = false;
  state().working = fs::path("/").root_path();
}

}  // namespace parvell::files::memfs
