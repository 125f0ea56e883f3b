/*
 * Lists the JSON fields of the skill, activity, duration and crafting records for the shared
 * codec, each key named after its member and in member order. ActivityStartBody and
 * CraftStartBody, the two requests that start something, also get API_BODY so that BodyText can
 * send them.
 */
#include "core/data/api/activities.h"

#include "core/data/api/body.h"
#include "core/data/api/codec.ipp"

namespace core::data::api {

namespace codec {

template <>
struct Schema<SkillResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Code", r.Code);
    v("Name", r.Name);
    v("Description", r.Description);
    v("IsFightingSkill", r.IsFightingSkill);
    v("MaxLevel", r.MaxLevel);
  }
};

// DurationResponse and Duration have the same two keys but are separate types, so each needs its
// own schema.
template <>
struct Schema<DurationResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Duration", r.Duration);
  }
};

template <>
struct Schema<DurationTemplateResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Name", r.Name);
    v("Durations", r.Durations);
  }
};

template <>
struct Schema<ActivityResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Name", r.Name);
    v("Description", r.Description);
    // Skill and Duration are nested records, whose keys come from the schemas of their own types.
    v("Skill", r.Skill);
    v("Price", r.Price);
    v("Duration", r.Duration);
  }
};

template <>
struct Schema<ActivityStartBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ActivityID", r.ActivityID);
    v("DurationID", r.DurationID);
  }
};

template <>
struct Schema<Duration> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Duration", r.Duration);
  }
};

template <>
struct Schema<IngredientResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Item", r.Item);
    v("Amount", r.Amount);
  }
};

template <>
struct Schema<RecipeResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Name", r.Name);
    v("Description", r.Description);
    // A list of ingredients, each holding a full item and an amount.
    v("Ingredients", r.Ingredients);
    v("Skill", r.Skill);
    v("Duration", r.Duration);
    v("Amount", r.Amount);
    v("Item", r.Item);
  }
};

template <>
struct Schema<CraftStartBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("RecipeID", r.RecipeID);
    v("Amount", r.Amount);
  }
};

template <>
struct Schema<MaxCraftableAmount> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("RecipeID", r.RecipeID);
    v("Amount", r.Amount);
  }
};

}  // namespace codec

// One API_RECORD per schema above; API_BODY only for the two start requests.
API_RECORD(SkillResponse)
API_RECORD(DurationResponse)
API_RECORD(DurationTemplateResponse)
API_RECORD(ActivityResponse)
API_RECORD(ActivityStartBody)
API_BODY(ActivityStartBody)
API_RECORD(Duration)
API_RECORD(IngredientResponse)
API_RECORD(RecipeResponse)
API_RECORD(CraftStartBody)
API_BODY(CraftStartBody)
API_RECORD(MaxCraftableAmount)

}  // namespace core::data::api
