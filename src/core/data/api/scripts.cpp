/*
 * Lists the JSON keys of the combat-script records: abilities, script summaries, full scripts with
 * their rules, rule types and their parameter descriptions, script counts, and the answer to
 * activating a script. Each Schema<T>::Fields hands the visitor one key and member at a time. R is
 * a template parameter, so one list serves both a const record being written and a mutable one
 * being filled. ScriptBody is the only record here marked API_BODY, and request.cpp's ScriptSave
 * is the request that sends it.
 */
#include "core/data/api/scripts.h"

#include "core/data/api/body.h"
#include "core/data/api/codec.ipp"

namespace core::data::api {

namespace codec {

template <>
struct Schema<AbilityResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Code", r.Code);
    v("Name", r.Name);
    v("Description", r.Description);
    v("SkillName", r.SkillName);
    v("SkillLevelMin", r.SkillLevelMin);
    v("SkillLevelMax", r.SkillLevelMax);
    v("Dice", r.Dice);
    v("Cooldown", r.Cooldown);
    v("ManaCost", r.ManaCost);
    v("TargetGroup", r.TargetGroup);
    v("CanTargetEnemies", r.CanTargetEnemies);
    v("CanTargetAllies", r.CanTargetAllies);
    v("CanTargetSelf", r.CanTargetSelf);
    v("Conditions", r.Conditions);
  }
};

template <>
struct Schema<ScriptBasicResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Name", r.Name);
    v("Description", r.Description);
    v("AuthorName", r.AuthorName);
    v("IsPrivate", r.IsPrivate);
    v("IsEditable", r.IsEditable);
    v("IsDuplicated", r.IsDuplicated);
  }
};

template <>
struct Schema<ScriptRuleTypeParam> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Identifier", r.Identifier);
    v("Value", r.Value);
  }
};

// The same record comes back inside ScriptResponse and goes out inside ScriptBody, so a key
// changed here changes both directions.
template <>
struct Schema<ScriptRuleBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Order", r.Order);
    v("RuleTypeCode", r.RuleTypeCode);
    v("RuleTypeTarget", r.RuleTypeTarget);
    v("AbilityCode", r.AbilityCode);
    v("AbilityTarget", r.AbilityTarget);
    v("Parameters", r.Parameters);
  }
};

template <>
struct Schema<ScriptResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    // Summary keys come first through ScriptBasicResponse's schema, then Rules, so a key added to
    // the summary shows up here too.
    Schema<ScriptBasicResponse>::Fields(v, AsBase<ScriptBasicResponse>(r));
    v("Rules", r.Rules);
  }
};

// Written out rather than derived from the summary: a saved script carries no AuthorName,
// IsEditable or IsDuplicated key.
template <>
struct Schema<ScriptBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Name", r.Name);
    v("Description", r.Description);
    v("IsPrivate", r.IsPrivate);
    v("Rules", r.Rules);
  }
};

template <>
struct Schema<ScriptRuleTypeResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Code", r.Code);
    v("Name", r.Name);
    v("Description", r.Description);
  }
};

template <>
struct Schema<ScriptRuleTypePossibleValue> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Key", r.Key);
    v("Value", r.Value);
  }
};

template <>
struct Schema<ScriptRuleTypeStructParam> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Name", r.Name);
    v("Identifier", r.Identifier);
    v("Type", r.Type);
    v("PossibleValues", r.PossibleValues);
  }
};

// Current and Max are taken as the server sends them; nothing here checks one against the other.
template <>
struct Schema<ScriptCountResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Current", r.Current);
    v("Max", r.Max);
  }
};

template <>
struct Schema<ScriptSetActiveResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ScriptActivated", r.ScriptActivated);
    v("WarningMessage", r.WarningMessage);
  }
};

}  // namespace codec

API_RECORD(AbilityResponse)
API_RECORD(ScriptBasicResponse)
API_RECORD(ScriptRuleTypeParam)
API_RECORD(ScriptRuleBody)
API_RECORD(ScriptResponse)
API_RECORD(ScriptBody)
API_BODY(ScriptBody)
API_RECORD(ScriptRuleTypeResponse)
API_RECORD(ScriptRuleTypePossibleValue)
API_RECORD(ScriptRuleTypeStructParam)
API_RECORD(ScriptCountResponse)
API_RECORD(ScriptSetActiveResponse)

}  // namespace core::data::api
