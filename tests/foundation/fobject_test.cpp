#include "foundation/fobject.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbel {
namespace {

// Every object writes what happens to it into one log, so a case can check the order.
using Log = std::vector<std::string>;

std::string Joined(const Log& log) {
  std::string s;
  for (const std::string& line : log) s += (s.empty() ? "" : "|") + line;
  return s;
}

class Node : public TFObject {
public:
  Node(TObject* owner, Log& log, std::string name) : TFObject(owner), log_(log), name_(std::move(name)) {
    ready = true;  // set by the most derived constructor: Add must see it
  }
  ~Node() override { log_.push_back("dtor " + name_); }
  void Initialize() override { log_.push_back("init " + name_); }
  const std::string& Name() const { return name_; }
  bool ready = false;

private:
  Log& log_;
  std::string name_;
};

// A container that logs its hooks, like the sweep engine's scanner extends Add and Remove.
class Box : public TFContainer {
public:
  Box(TObject* owner, Log& log, std::string name) : TFContainer(owner), log_(log), name_(std::move(name)) {}
  ~Box() override { log_.push_back("dtor " + name_); }
  void BeforeAdd(TFObject* child) override { log_.push_back("beforeAdd " + name_ + " " + NameOf(child)); }
  void Add(TFObject* child) override {
    TFContainer::Add(child);
    const auto* node = dynamic_cast<Node*>(child);
    log_.push_back("added " + name_ + " " + NameOf(child) + (node && !node->ready ? " unfinished" : "") +
                   " at " + std::to_string(Count() - 1));
  }
  void Remove(TFObject* child) override {
    log_.push_back("remove " + name_ + " " + NameOf(child));
    TFContainer::Remove(child);
  }
  std::string Names() const {
    std::string s;
    for (TFObject* child : Children()) s += (s.empty() ? "" : ",") + NameOf(child);
    return s;
  }
  static std::string NameOf(const TFObject* object) {
    if (const auto* n = dynamic_cast<const Node*>(object)) return n->Name();
    if (const auto* b = dynamic_cast<const Box*>(object)) return b->name_;
    return "?";
  }

private:
  Log& log_;
  std::string name_;
};

// An owner that is no container, as a form is.
class Form : public TObject {};

struct Case {
  const char* what;
  std::function<void(Log&)> run;  // builds objects with the log, acts, and notes results
  const char* expected;
};

// Logging while building a tree is noise for most cases; they clear the log first.
Box& Tree(FObjectPtr<Box>& root, Log& log, const std::vector<std::string>& names) {
  root = CreateFObject<Box>(nullptr, log, "R");
  for (const std::string& n : names) CreateChild<Node>(*root, log, n);
  log.clear();
  return *root;
}

TEST(FObject, OwnershipEdgeCases) {
  // Each log runs to the end of its case, the destruction of the case's root included.
  const Case cases[] = {
      {"a null owner: in no list, destruction calls nothing",
       [](Log& log) {
         auto a = CreateFObject<Node>(nullptr, log, "a");
         log.push_back(a->Owner() == nullptr ? "no owner" : "owner");
       },
       "init a|no owner|dtor a"},
      {"an owner that is no container is only stored",
       [](Log& log) {
         Form form;
         auto a = CreateFObject<Node>(&form, log, "a");
         log.push_back(a->Owner() == &form && !a->OwnerContainer() ? "form owner" : "wrong owner");
       },
       "init a|form owner|dtor a"},
      {"registration: Initialize, then BeforeAdd, then the append, on a finished object",
       [](Log& log) {
         auto root = CreateFObject<Box>(nullptr, log, "R");
         CreateChild<Node>(*root, log, "a");
         CreateChild<Node>(*root, log, "b");
         log.push_back(root->Names());
         log.push_back(root->Child(1)->Owner() == root.get() ? "owned" : "not owned");
       },
       "init a|beforeAdd R a|added R a at 0|init b|beforeAdd R b|added R b at 1|a,b|owned|"
       "dtor b|dtor a|dtor R"},
      {"destroying a child removes exactly it; the others keep their order",
       [](Log& log) {
         FObjectPtr<Box> root;
         Box& r = Tree(root, log, {"a", "b", "c", "d"});
         DestroyFObject(r.Child(1));
         log.push_back(r.Names());
       },
       "remove R b|dtor b|a,c,d|dtor d|dtor c|dtor a|dtor R"},
      {"Clear on an empty container does nothing",
       [](Log& log) {
         FObjectPtr<Box> root;
         Tree(root, log, {}).Clear();
         log.push_back(std::to_string(root->Count()));
       },
       "0|dtor R"},
      {"Clear destroys last first, without Remove calls, and empties the list",
       [](Log& log) {
         FObjectPtr<Box> root;
         Box& r = Tree(root, log, {"a", "b", "c"});
         r.Clear();
         log.push_back(std::to_string(r.Count()));
       },
       "dtor c|dtor b|dtor a|0|dtor R"},
      {"a tree goes depth first and last first at each level, before the owners' destructors",
       [](Log& log) {
         auto root = CreateFObject<Box>(nullptr, log, "R");
         Box& a = CreateChild<Box>(*root, log, "A");
         CreateChild<Node>(a, log, "a1");
         CreateChild<Node>(a, log, "a2");
         CreateChild<Node>(*root, log, "b");
         Box& c = CreateChild<Box>(*root, log, "C");
         CreateChild<Node>(c, log, "c1");
         log.clear();
       },
       "dtor c1|dtor C|dtor b|dtor a2|dtor a1|dtor A|dtor R"},
      {"a container destroyed alone: its children last first, then Remove, then its destructor",
       [](Log& log) {
         auto root = CreateFObject<Box>(nullptr, log, "R");
         CreateChild<Node>(*root, log, "x");
         Box& a = CreateChild<Box>(*root, log, "A");
         CreateChild<Node>(a, log, "a1");
         CreateChild<Node>(a, log, "a2");
         CreateChild<Node>(*root, log, "y");
         log.clear();
         DestroyFObject(&a);
         log.push_back(root->Names());
       },
       "dtor a2|dtor a1|remove R A|dtor A|x,y|dtor y|dtor x|dtor R"},
      {"Swap exchanges two children; the others stay; out of range changes nothing",
       [](Log& log) {
         FObjectPtr<Box> root;
         Box& r = Tree(root, log, {"a", "b", "c", "d"});
         r.Swap(0, 2);
         log.push_back(r.Names());
         r.Swap(3, 3);
         r.Swap(1, 4);
         r.Swap(99, 0);
         log.push_back(r.Names());
         log.push_back("end");
       },
       "c,b,a,d|c,b,a,d|end|dtor d|dtor a|dtor b|dtor c|dtor R"},
      {"Remove of an object that is no child is ignored",
       [](Log& log) {
         FObjectPtr<Box> root;
         Box& r = Tree(root, log, {"a", "b"});
         auto stranger = CreateFObject<Node>(nullptr, log, "s");
         r.Remove(stranger.get());
         log.push_back(r.Names());
       },
       "init s|remove R s|a,b|dtor s|dtor b|dtor a|dtor R"},
  };
  for (const Case& c : cases) {
    Log log;
    c.run(log);
    EXPECT_EQ(Joined(log), c.expected) << c.what;
  }
}

TEST(FObject, ContainerOwnerMustUseCreateChild) {
  Log log;
  auto root = CreateFObject<Box>(nullptr, log, "R");
  EXPECT_THROW(CreateFObject<Node>(root.get(), log, "a"), std::invalid_argument);
  EXPECT_EQ(root->Count(), 0u);
}

TEST(FObject, MemberObjectLeavesItsOwnerWhenDestroyed) {
  // An object destroyed without DestroyFObject (a member, a local) still leaves the list.
  Log log;
  auto root = CreateFObject<Box>(nullptr, log, "R");
  {
    Node local(root.get(), log, "m");
    root->Add(&local);  // as registration would
    EXPECT_EQ(root->Count(), 1u);
  }
  EXPECT_EQ(root->Count(), 0u);
}

}  // namespace
}  // namespace orbel
