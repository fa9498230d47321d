// Test tool: builds the graphs described in DIR/cases.txt with the game's classes, writes each with
// the reference BinaryFormatter to DIR/mono/NAME.bin (types always, the default) and
// DIR/mono/NAME.when.bin (types only where needed), reads DIR/ours/NAME.bin (our writer's output)
// back with it and describes what it read in DIR/ours-described.txt, in the same format.
// Compiled as "Assembly-CSharp" so that class and library names match the game's files.
// Strings are interned: equal texts are one object, as our writer treats them.
using System;
using System.Collections.Generic;
using System.IO;
using System.Globalization;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable] public struct CustomVector2 { public float X; public float Y; }
[Serializable] public struct CustomVector3 { public float X; public float Y; public float Z; }

[Serializable] public class EditorObjectParameter {
    public int id; public string objectName; public CustomVector2 pos; public float angle;
    public CustomVector3 baseScale; public CustomVector3 scale; public bool isStaticObject; public int speed;
}

[Serializable] public class EditorMap {
    public DateTime time; public string mapName; public List<EditorObjectParameter> param = new List<EditorObjectParameter>();
    public CustomVector2 dollPostion; public CustomVector2 camPos; public float camOrthor; public CustomVector2 boundX;
    public CustomVector2 boundY; public byte[] image; public bool isInvalid; public bool canUpload;
}

[Serializable] public class DismountData {
    public DateTime Time; public string LevelName; public string DollName; public string VehicleName; public string PosePrefix;
    public int PoseIndex; public string KitName; public string[] PropNames; public int[] SpawnedIds; public float Score;
}

[Serializable] public class Level {}
// Replay arguments of kinds the game does not pass itself, named by key in the cases.
public enum PropKind { Ground = 0, Saw = 7 }
public enum SmallKind : byte { A = 1, B = 200 }
[Serializable] public class Pickup { public PropKind kind; public int amount; public CustomVector2 where; public string label; public object extra; }
public class ScoreReplayElement {}

namespace ReplaySystem.Models {
[Serializable] public struct ReplayKey { public float Time; public float Value; }
[Serializable] public class ReplayCurve {
    [NonSerialized] public Func<float> sampler;
    public string GameObjectPath { get; set; } public Type Type { get; set; } public string PropertyName { get; set; }
    public List<ReplayKey> Keys { get; set; }
}
[Serializable] public class ReplayEvent {
    public float Time { get; set; } public string GameObjectPath { get; set; } public string MethodName { get; set; }
    public object MethodParameter { get; set; }
}
[Serializable] public class Replay {
    public List<ReplayCurve> Curves { get; set; } public List<ReplayEvent> Events { get; set; } public Level Level { get; set; }
}
}

public static class NrbfReference {
    static Queue<string> tokens;
    static string Next() { return tokens.Dequeue(); }
    static string Str() { string t = Next(); if (t == "-") return null; return string.Intern(Encoding.UTF8.GetString(Hex(t.Substring(1)))); }
    static byte[] Hex(string h) { var b = new byte[h.Length / 2]; for (int i = 0; i < b.Length; i++) b[i] = Convert.ToByte(h.Substring(2 * i, 2), 16); return b; }
    // A list's length, or "-" for a null list (-1).
    static int Count() { string t = Next(); return t == "-" ? -1 : int.Parse(t); }
    static void WCount(System.Collections.ICollection c) { W(c == null ? "-" : c.Count.ToString()); }
    // "S k": the slot holds the very object of slot k. Slots are described so by first appearance.
    static bool Shared<T>(string tag, List<T> list) { if (tag != "S") return false; list.Add(list[I()]); return true; }
    static bool WShared(object item, Dictionary<object, int> seen, int slot) {
        int first; if (item != null && seen.TryGetValue(item, out first)) { o.Append("S"); W(first.ToString()); o.Append('\n'); return true; }
        if (item != null) seen[item] = slot; return false;
    }
    static float F() { return BitConverter.ToSingle(BitConverter.GetBytes(uint.Parse(Next())), 0); }
    static int I() { return int.Parse(Next()); }
    static bool B() { return Next() == "1"; }
    static DateTime T() { ulong raw = ulong.Parse(Next()); return new DateTime((long)(raw & 0x3fffffffffffffffUL), (DateTimeKind)(raw >> 62)); }
    static CustomVector2 V2() { var v = new CustomVector2(); v.X = F(); v.Y = F(); return v; }
    static CustomVector3 V3() { var v = new CustomVector3(); v.X = F(); v.Y = F(); v.Z = F(); return v; }

    static StringBuilder o;
    static void W(string s) { o.Append(' ').Append(s); }
    static void WS(string s) { if (s == null) W("-"); else { var sb = new StringBuilder("x"); foreach (byte b in Encoding.UTF8.GetBytes(s)) sb.Append(b.ToString("x2")); W(sb.ToString()); } }
    static void WF(float f) { W(BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString()); }
    static void WT(DateTime t) { W(((ulong)t.Ticks | ((ulong)t.Kind << 62)).ToString()); }
    static void WV2(CustomVector2 v) { WF(v.X); WF(v.Y); }
    static void WV3(CustomVector3 v) { WF(v.X); WF(v.Y); WF(v.Z); }

    static object ParseLevel() {
        Next(); // L
        var m = new EditorMap(); m.time = T(); m.mapName = Str(); m.dollPostion = V2(); m.camPos = V2(); m.camOrthor = F();
        m.boundX = V2(); m.boundY = V2(); string image = Next(); m.image = image == "-" ? null : Hex(image.Substring(1));
        m.isInvalid = B(); m.canUpload = B();
        int n = Count();
        if (n < 0) m.param = null;
        for (int i = 0; i < n; i++) {
            string tag = Next();
            if (tag == "N") { m.param.Add(null); continue; }
            if (Shared(tag, m.param)) continue; // else O
            var p = new EditorObjectParameter(); p.id = I(); p.objectName = Str(); p.pos = V2(); p.angle = F();
            p.baseScale = V3(); p.scale = V3(); p.isStaticObject = B(); p.speed = I(); m.param.Add(p);
        }
        return m;
    }
    static void DescribeLevel(EditorMap m) {
        o.Append("L"); WT(m.time); WS(m.mapName); WV2(m.dollPostion); WV2(m.camPos); WF(m.camOrthor); WV2(m.boundX); WV2(m.boundY);
        if (m.image == null) W("-");
        else { var sb = new StringBuilder("x"); foreach (byte b in m.image) sb.Append(b.ToString("x2")); W(sb.ToString()); }
        W(m.isInvalid ? "1" : "0"); W(m.canUpload ? "1" : "0"); WCount(m.param); o.Append('\n');
        var seen = new Dictionary<object, int>(); int slot = 0;
        foreach (var p in m.param ?? new List<EditorObjectParameter>()) {
            if (WShared(p, seen, slot++)) continue;
            if (p == null) { o.Append("N\n"); continue; }
            o.Append("O"); W(p.id.ToString()); WS(p.objectName); WV2(p.pos); WF(p.angle); WV3(p.baseScale); WV3(p.scale);
            W(p.isStaticObject ? "1" : "0"); W(p.speed.ToString()); o.Append('\n');
        }
    }

    static object ParseReplay() {
        Next(); // R
        var r = new ReplaySystem.Models.Replay(); r.Curves = new List<ReplaySystem.Models.ReplayCurve>(); r.Events = new List<ReplaySystem.Models.ReplayEvent>();
        int curves = Count(), events = Count();
        if (curves < 0) r.Curves = null;
        if (events < 0) r.Events = null;
        for (int i = 0; i < curves; i++) {
            string tag = Next();
            if (tag == "N") { r.Curves.Add(null); continue; }
            if (Shared(tag, r.Curves)) continue; // else C
            var c = new ReplaySystem.Models.ReplayCurve(); c.GameObjectPath = Str();
            string type = Str(), lib = Str();
            c.Type = type == null ? null : Type.GetType(type + ", " + lib, true);
            c.PropertyName = Str(); c.Keys = new List<ReplaySystem.Models.ReplayKey>();
            int keys = Count();
            if (keys < 0) c.Keys = null;
            for (int k = 0; k < keys; k++) { var key = new ReplaySystem.Models.ReplayKey(); key.Time = F(); key.Value = F(); c.Keys.Add(key); }
            r.Curves.Add(c);
        }
        for (int i = 0; i < events; i++) {
            string tag = Next();
            if (tag == "N") { r.Events.Add(null); continue; }
            if (Shared(tag, r.Events)) continue; // else E
            var e = new ReplaySystem.Models.ReplayEvent(); e.Time = F(); e.GameObjectPath = Str(); e.MethodName = Str();
            string kind = Next();
            switch (kind) {
            case "null": e.MethodParameter = null; break;
            case "bool": e.MethodParameter = B(); break;
            case "i32": e.MethodParameter = I(); break;
            case "i64": e.MethodParameter = long.Parse(Next()); break;
            case "f32": e.MethodParameter = F(); break;
            case "f64": e.MethodParameter = BitConverter.Int64BitsToDouble((long)ulong.Parse(Next())); break;
            case "str": e.MethodParameter = Str(); break;
            case "v2": e.MethodParameter = V2(); break;
            case "v3": e.MethodParameter = V3(); break;
            case "key": e.MethodParameter = Keyed(Next()); break;
            default: throw new Exception("unknown parameter kind " + kind);
            }
            r.Events.Add(e);
        }
        return r;
    }
    static void DescribeReplay(ReplaySystem.Models.Replay r) {
        o.Append("R"); WCount(r.Curves); WCount(r.Events); o.Append('\n');
        var seen = new Dictionary<object, int>(); int slot = 0;
        foreach (var c in r.Curves ?? new List<ReplaySystem.Models.ReplayCurve>()) {
            if (WShared(c, seen, slot++)) continue;
            if (c == null) { o.Append("N\n"); continue; }
            o.Append("C"); WS(c.GameObjectPath);
            if (c.Type == null) { W("-"); W("-"); } else { WS(c.Type.FullName); WS(c.Type.Assembly.FullName); }
            WS(c.PropertyName); WCount(c.Keys);
            foreach (var k in c.Keys ?? new List<ReplaySystem.Models.ReplayKey>()) { WF(k.Time); WF(k.Value); }
            o.Append('\n');
        }
        seen.Clear(); slot = 0;
        foreach (var e in r.Events ?? new List<ReplaySystem.Models.ReplayEvent>()) {
            if (WShared(e, seen, slot++)) continue;
            if (e == null) { o.Append("N\n"); continue; }
            o.Append("E"); WF(e.Time); WS(e.GameObjectPath); WS(e.MethodName);
            object p = e.MethodParameter;
            if (p == null) W("null");
            else if (p is bool) { W("bool"); W((bool)p ? "1" : "0"); }
            else if (p is int) { W("i32"); W(p.ToString()); }
            else if (p is long) { W("i64"); W(p.ToString()); }
            else if (p is float) { W("f32"); WF((float)p); }
            else if (p is double) { W("f64"); W(((ulong)BitConverter.DoubleToInt64Bits((double)p)).ToString()); }
            else if (p is string) { W("str"); WS((string)p); }
            else if (p is CustomVector2) { W("v2"); WV2((CustomVector2)p); }
            else if (p is CustomVector3) { W("v3"); WV3((CustomVector3)p); }
            else { W("any"); W(G(p)); }
            o.Append('\n');
        }
    }

    static object ParseDismount() {
        Next(); // D
        var d = new DismountData(); d.Time = T(); d.LevelName = Str(); d.DollName = Str(); d.VehicleName = Str(); d.PosePrefix = Str();
        d.PoseIndex = I(); d.KitName = Str(); d.Score = F();
        int props = Count(); d.PropNames = props < 0 ? null : new string[props]; for (int i = 0; i < props; i++) d.PropNames[i] = Str();
        int ids = Count(); d.SpawnedIds = ids < 0 ? null : new int[ids]; for (int i = 0; i < ids; i++) d.SpawnedIds[i] = I();
        return d;
    }
    static void DescribeDismount(DismountData d) {
        o.Append("D"); WT(d.Time); WS(d.LevelName); WS(d.DollName); WS(d.VehicleName); WS(d.PosePrefix); W(d.PoseIndex.ToString());
        WS(d.KitName); WF(d.Score); WCount(d.PropNames); foreach (var p in d.PropNames ?? new string[0]) WS(p);
        WCount(d.SpawnedIds); foreach (var i in d.SpawnedIds ?? new int[0]) W(i.ToString()); o.Append('\n');
    }

    // One instance per key, so two calls given one key share the object.
    static Dictionary<string, object> keyed;
    static object Keyed(string key) {
        if (keyed == null) {
            var pickup = new Pickup(); pickup.kind = PropKind.Saw; pickup.amount = -3; pickup.where.X = 1.5f; pickup.where.Y = -2;
            pickup.label = "coin"; pickup.extra = (short)-7;
            keyed = new Dictionary<string, object> {
                {"u8", (byte)200}, {"i8", (sbyte)-5}, {"i16", (short)-300}, {"u16", (ushort)60000}, {"char", '\u00e9'},
                {"u32", 4000000000u}, {"u64", ulong.MaxValue}, {"dec", 12.345m}, {"dt", new DateTime(2024, 5, 6, 7, 8, 9, DateTimeKind.Utc)},
                {"ts", TimeSpan.FromTicks(-905000000)}, {"enum", PropKind.Saw}, {"enum-byte", SmallKind.B},
                {"arr-i32", new int[] {1, -2, 3}}, {"arr-str", new string[] {"a", null, "b"}}, {"arr-obj", new object[] {1, "x", null, 2.5}},
                {"arr-2d", new float[,] {{1, 2}, {3, 4}}}, {"game", pickup},
                // Arrays whose last entries are null, and lists, whose spare capacity is nulls.
                {"arr-str-tail", new string[] {"a", null, null}}, {"arr-obj-tail", new object[] {1, null}},
                {"arr-obj-nulls", new object[300]}, {"list-str", new List<string> {"a", "b", "c"}},
                {"list-str-one", new List<string> {"x"}}, {"list-obj", new List<object> {1, "y", null}},
                {"list-i32", new List<int> {1, 2, 3, 4, 5}}, {"arr-level-tail", new EditorObjectParameter[] {Placed(), null}},
                {"list-level", new List<EditorObjectParameter> {Placed()}},
            };
        }
        return keyed[key];
    }

    static EditorObjectParameter Placed() {
        var p = new EditorObjectParameter(); p.id = 4; p.objectName = "SAW"; p.pos.X = 2; p.angle = 45; p.scale.X = 1; p.speed = -1;
        return p;
    }

    // Any value, in the same words as the C++ test's describer of graph values.
    static string G(object p) {
        if (p == null) return "null";
        Type t = p.GetType();
        if (p is string) { var sb = new StringBuilder("str:"); foreach (byte b in Encoding.UTF8.GetBytes((string)p)) sb.Append(b.ToString("x2")); return sb.ToString(); }
        if (t.IsEnum) return "obj:" + t.FullName + "{value__=" + G(Convert.ChangeType(p, Enum.GetUnderlyingType(t))) + "}";
        if (p is bool) return "Boolean:" + ((bool)p ? "1" : "0");
        if (p is char) return "Char:" + ((int)(char)p).ToString();
        if (p is float) return "Single:" + BitConverter.ToUInt32(BitConverter.GetBytes((float)p), 0).ToString();
        if (p is double) return "Double:" + ((ulong)BitConverter.DoubleToInt64Bits((double)p)).ToString();
        if (p is decimal) return "Decimal:" + ((decimal)p).ToString(CultureInfo.InvariantCulture);
        if (p is DateTime) { var d = (DateTime)p; return "DateTime:" + ((ulong)d.Ticks | ((ulong)d.Kind << 62)).ToString(); }
        if (p is TimeSpan) return "TimeSpan:" + ((TimeSpan)p).Ticks.ToString();
        if (t.IsPrimitive) return t.Name + ":" + Convert.ToString(p, CultureInfo.InvariantCulture);
        if (p is Array) { var parts = new List<string>(); foreach (object e in (Array)p) parts.Add(G(e)); return "arr[" + string.Join(",", parts) + "]"; }
        var members = FormatterServices.GetSerializableMembers(t);
        var values = FormatterServices.GetObjectData(p, members);
        var fields = new List<string>();
        for (int i = 0; i < members.Length; i++) fields.Add(members[i].Name + "=" + G(values[i]));
        return "obj:" + t.FullName + "{" + string.Join(";", fields) + "}";
    }

    static void Describe(object graph) {
        if (graph is EditorMap) DescribeLevel((EditorMap)graph);
        else if (graph is ReplaySystem.Models.Replay) DescribeReplay((ReplaySystem.Models.Replay)graph);
        else DescribeDismount((DismountData)graph);
    }

    // DIR write: builds every case, writes it both ways and describes the built graph in
    // DIR/expected-described.txt. DIR read: reads DIR/ours/NAME.bin of every case.
    public static int Main(string[] args) {
        string dir = args[0];
        bool write = args[1] == "write";
        Directory.CreateDirectory(Path.Combine(dir, "mono"));
        var formatter = new BinaryFormatter();
        var whenNeeded = new BinaryFormatter(); whenNeeded.TypeFormat = FormatterTypeStyle.TypesWhenNeeded;
        var described = new StringBuilder();
        foreach (string block in File.ReadAllText(Path.Combine(dir, "cases.txt")).Split(new[] { "\nend\n" }, StringSplitOptions.RemoveEmptyEntries)) {
            string[] lines = block.Trim('\n').Split('\n');
            string[] head = lines[0].Split(' ');
            string name = head[1], kind = head[2];
            tokens = new Queue<string>();
            for (int i = 1; i < lines.Length; i++) foreach (string t in lines[i].Split(' ')) tokens.Enqueue(t);
            try {
                o = new StringBuilder();
                if (write) {
                    object graph = kind == "level" ? ParseLevel() : kind == "replay" ? ParseReplay() : ParseDismount();
                    using (var s = File.Create(Path.Combine(dir, "mono", name + ".bin"))) formatter.Serialize(s, graph);
                    using (var s = File.Create(Path.Combine(dir, "mono", name + ".when.bin"))) whenNeeded.Serialize(s, graph);
                    Describe(graph);
                } else {
                    using (var s = File.OpenRead(Path.Combine(dir, "ours", name + ".bin"))) Describe(formatter.Deserialize(s));
                }
                described.Append("case ").Append(name).Append(' ').Append(kind).Append('\n').Append(o).Append("end\n");
            } catch (Exception e) {
                described.Append("case ").Append(name).Append(" error\n").Append(e.GetType().Name + ": " + e.Message.Replace('\n', ' ')).Append("\nend\n");
            }
        }
        File.WriteAllText(Path.Combine(dir, write ? "expected-described.txt" : "ours-described.txt"), described.ToString());
        return 0;
    }
}
