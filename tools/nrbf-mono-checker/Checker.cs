// Command-line checker around the reference .NET binary serialiser. It writes fixture
// files, reads files and prints what it found, and times the serialiser.
//
//   probe-write FILE          the Probe fixture
//   probe-dump FILE           read a Probe and print one "name=value" line per member
//   save-write KIND FILE      a save record fixture: typical, fresh, nulls, shared, spare, empty
//   save-dump FILE            read a save record and print it as JSON
//   save-roundtrip IN OUT     read a save record and write it again
//   bench N FILE              time N loads of FILE and N saves of the record, in microseconds
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class Checker
{
    public static int Main(string[] args)
    {
        CultureInfo.DefaultThreadCurrentCulture = CultureInfo.InvariantCulture;
        System.Threading.Thread.CurrentThread.CurrentCulture = CultureInfo.InvariantCulture;
        try
        {
            switch (args.Length > 0 ? args[0] : "")
            {
                case "probe-write": Write(args[1], Fixtures.MakeProbe()); return 0;
                case "probe-dump": Print(Dump.Probe((Probe)Read(args[1]))); return 0;
                case "save-write": Write(args[2], Fixtures.MakeSave(args[1])); return 0;
                case "save-dump": Print(Dump.Save((PlayerDataSerializeable)Read(args[1]))); return 0;
                case "save-roundtrip": Write(args[2], Read(args[1])); return 0;
                case "bench": Bench(int.Parse(args[1]), args[2]); return 0;
            }
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("checker: " + e.GetType().Name + ": " + e.Message);
            return 1;
        }
        Console.Error.WriteLine("usage: probe-write|probe-dump|save-write|save-dump|save-roundtrip|bench ...");
        return 2;
    }

    // UTF-8 whatever the locale says (CI runs without one).
    static void Print(string text)
    {
        var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
        stdout.Write(text);
        stdout.Flush();
    }

    static object Read(string path)
    {
        using (var s = File.OpenRead(path)) return new BinaryFormatter().Deserialize(s);
    }

    static void Write(string path, object o)
    {
        using (var s = File.Create(path)) new BinaryFormatter().Serialize(s, o);
    }

    // Same work as the game's load and save: the file's bytes are in memory already, the
    // serialiser turns them into a record and back.
    static void Bench(int n, string path)
    {
        byte[] bytes = File.ReadAllBytes(path);
        var formatter = new BinaryFormatter();
        object record = null;
        for (int i = 0; i < 200; ++i) record = formatter.Deserialize(new MemoryStream(bytes));
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < n; ++i) record = formatter.Deserialize(new MemoryStream(bytes));
        double load = watch.Elapsed.TotalMilliseconds * 1000.0 / n;

        var buffer = new MemoryStream();
        for (int i = 0; i < 200; ++i) { buffer.SetLength(0); formatter.Serialize(buffer, record); }
        watch.Restart();
        for (int i = 0; i < n; ++i) { buffer.SetLength(0); formatter.Serialize(buffer, record); }
        double save = watch.Elapsed.TotalMilliseconds * 1000.0 / n;
        Console.WriteLine("load_us=" + load.ToString("R"));
        Console.WriteLine("save_us=" + save.ToString("R"));
    }
}

public static class Fixtures
{
    public static PlayerDataSerializeable MakeSave(string kind)
    {
        var d = new PlayerDataSerializeable();
        d.CarsList = new List<PlayerCar>();
        d.envioronmentList = new List<PlayerEnvironment>();
        d.BestTime = new List<float>();
        switch (kind)
        {
            case "typical":
                Typical(d);
                break;
            case "fresh":
                // What an empty record looks like: lists empty, default strings.
                break;
            case "nulls":
                Typical(d);
                d.playerName = null;
                d.countryCode = null;
                break;
            case "shared":
                Typical(d);
                d.playerName = "FR";
                d.countryCode = d.playerName;  // one string object, written once
                break;
            case "spare":
                // Lists that grew and shrank: spare capacity far beyond the size, so the
                // arrays carry runs of nulls of every length class.
                Typical(d);
                for (int i = 0; i < 600; ++i) d.CarsList.Add(Car(100 + i));
                d.CarsList.RemoveRange(5, 600);
                for (int i = 0; i < 30; ++i) d.envioronmentList.Add(new PlayerEnvironment { ID = 50 + i });
                d.envioronmentList.RemoveRange(4, 30);
                for (int i = 0; i < 70; ++i) d.BestTime.Add(1f);
                d.BestTime.RemoveRange(4, 70);
                break;
            case "empty":
                Typical(d);
                d.playerName = "";
                d.countryCode = "";
                break;
            default:
                throw new ArgumentException("unknown fixture " + kind);
        }
        return d;
    }

    static PlayerCar Car(int id)
    {
        return new PlayerCar
        {
            ID = id, UnlockPrice = id * 250, UpgradePrice = 1000 + id, UpgradeLevel = id % 4,
            Speed = 0.1f * id, Acceleration = 1f / 3f, Control = 0.75f, N2O = -0.0f,
            isLocked = id % 2 == 0, isFullyUpgraded = id == 3,
        };
    }

    static void Typical(PlayerDataSerializeable d)
    {
        d.PlayerGold = 1234; d.PlayerCash = 56789; d.NitrosCount = 2; d.Rank = 3; d.xpoints = 1499;
        for (int i = 1; i <= 5; ++i) d.CarsList.Add(Car(i));
        for (int i = 1; i <= 4; ++i)
            d.envioronmentList.Add(new PlayerEnvironment { ID = i, UnlockPrice = 5000 * (i - 1), isLocked = i > 2 });
        // One Add per entry, as the game fills its lists.
        foreach (float t in new float[] { 61.25f, 1500f, 98.765f, 1500f }) d.BestTime.Add(t);
        d.CurrentSelectedVehicle = 2; d.CurrentMode = 3; d.CurrentEnvironment = 4; d.SelectedControl = 2;
        d.currentSelectLevel = 7; d.LastUnlockedLevel = 9;
        d.isSoundOn = false; d.isHighQuality = true; d.isRemoveAds = true;
        d.LastWinCount = -3; d.playerName = "Zoë the Crusher"; d.isPlayerNameSet = true;
        d.multiplayerLevel = 41; d.isNotFirstTime = true; d.isRateUSDone = true; d.countryCode = "DE";
    }

    public static Probe MakeProbe()
    {
        var p = new Probe
        {
            B = true, U8 = 200, S8 = -100, C = 'ß', I16 = -30000, U16 = 60000,
            I32 = -2000000000, U32 = 4000000000, I64 = -9000000000000000000, U64 = 18000000000000000000,
            F = 3.14159274f, D = -2.718281828459045, M = -12.50m,
            T = TimeSpan.FromTicks(123456789), When = new DateTime(2024, 5, 17, 8, 30, 0, DateTimeKind.Utc),
            Text = "gravel", Missing = null,
            Ints = new int[] { 1, -2, 3 }, Doubles = new double[] { 0.5 }, Bytes = new byte[0],
            Chars = new char[] { 'a', 'é', '€' },
            Words = new string[] { "one", null, null, "two" },
            Items = new ProbeItem[300],
            IntList = new List<int> { 7, 8, 9 }, StringList = new List<string>(),
            ItemList = new List<ProbeItem>(10),
            Grid = new int[2, 3] { { 1, 2, 3 }, { 4, 5, 6 } },
            Jagged = new int[][] { new int[] { 1 }, null, new int[] { 2, 3 } },
            Point = new ProbePoint { X = 1.5f, Y = -2f },
        };
        p.Shared = "shared text";
        p.Again = p.Shared;
        var first = new ProbeItem { Number = 1, Label = "first" };
        var second = new ProbeItem { Number = 2, Label = p.Shared, Next = first };
        first.Next = second;  // a cycle
        p.Items[0] = first;
        p.Items[299] = second;
        p.ItemList.Add(second);
        p.Things = new object[] { 42, "text", null, first, 2.5f, p.Text };
        p.StringList.Add("x");
        p.Self = p;
        return p;
    }
}

public static class Dump
{
    static string F(float f) { return f.ToString("R", CultureInfo.InvariantCulture); }

    static string Str(string s)
    {
        if (s == null) return "null";
        var b = new StringBuilder("\"");
        foreach (char c in s)
        {
            if (c == '"' || c == '\\') b.Append('\\').Append(c);
            else if (c < 0x20) b.Append("\\u").Append(((int)c).ToString("x4"));
            else b.Append(c);
        }
        return b.Append('"').ToString();
    }

    static string B(bool b) { return b ? "true" : "false"; }

    // The same JSON shape as the game's save tool: member names as keys, lists as arrays.
    public static string Save(PlayerDataSerializeable d)
    {
        var o = new StringBuilder();
        o.Append("{\n");
        o.Append("  \"PlayerGold\": " + d.PlayerGold + ",\n");
        o.Append("  \"PlayerCash\": " + d.PlayerCash + ",\n");
        o.Append("  \"NitrosCount\": " + d.NitrosCount + ",\n");
        o.Append("  \"Rank\": " + d.Rank + ",\n");
        o.Append("  \"xpoints\": " + d.xpoints + ",\n");
        o.Append("  \"CarsList\": [");
        for (int i = 0; d.CarsList != null && i < d.CarsList.Count; ++i)
        {
            var c = d.CarsList[i];
            o.Append(i == 0 ? "\n" : ",\n");
            o.Append("    {\"ID\": " + c.ID + ", \"UnlockPrice\": " + c.UnlockPrice + ", \"UpgradePrice\": " + c.UpgradePrice
                     + ", \"UpgradeLevel\": " + c.UpgradeLevel + ", \"Speed\": " + F(c.Speed) + ", \"Acceleration\": " + F(c.Acceleration)
                     + ", \"Control\": " + F(c.Control) + ", \"N2O\": " + F(c.N2O) + ", \"isLocked\": " + B(c.isLocked)
                     + ", \"isFullyUpgraded\": " + B(c.isFullyUpgraded) + "}");
        }
        o.Append("],\n");
        o.Append("  \"envioronmentList\": [");
        for (int i = 0; d.envioronmentList != null && i < d.envioronmentList.Count; ++i)
        {
            var e = d.envioronmentList[i];
            o.Append(i == 0 ? "\n" : ",\n");
            o.Append("    {\"ID\": " + e.ID + ", \"UnlockPrice\": " + e.UnlockPrice + ", \"isLocked\": " + B(e.isLocked) + "}");
        }
        o.Append("],\n");
        o.Append("  \"CurrentSelectedVehicle\": " + d.CurrentSelectedVehicle + ",\n");
        o.Append("  \"CurrentMode\": " + d.CurrentMode + ",\n");
        o.Append("  \"CurrentEnvironment\": " + d.CurrentEnvironment + ",\n");
        o.Append("  \"SelectedControl\": " + d.SelectedControl + ",\n");
        o.Append("  \"currentSelectLevel\": " + d.currentSelectLevel + ",\n");
        o.Append("  \"LastUnlockedLevel\": " + d.LastUnlockedLevel + ",\n");
        o.Append("  \"isSoundOn\": " + B(d.isSoundOn) + ",\n");
        o.Append("  \"isHighQuality\": " + B(d.isHighQuality) + ",\n");
        o.Append("  \"isRemoveAds\": " + B(d.isRemoveAds) + ",\n");
        o.Append("  \"BestTime\": [");
        for (int i = 0; d.BestTime != null && i < d.BestTime.Count; ++i)
            o.Append((i == 0 ? "" : ", ") + F(d.BestTime[i]));
        o.Append("],\n");
        o.Append("  \"LastWinCount\": " + d.LastWinCount + ",\n");
        o.Append("  \"playerName\": " + Str(d.playerName) + ",\n");
        o.Append("  \"isPlayerNameSet\": " + B(d.isPlayerNameSet) + ",\n");
        o.Append("  \"multiplayerLevel\": " + d.multiplayerLevel + ",\n");
        o.Append("  \"isNotFirstTime\": " + B(d.isNotFirstTime) + ",\n");
        o.Append("  \"isRateUSDone\": " + B(d.isRateUSDone) + ",\n");
        o.Append("  \"countryCode\": " + Str(d.countryCode) + "\n");
        o.Append("}\n");
        return o.ToString();
    }

    static string Item(ProbeItem i)
    {
        if (i == null) return "null";
        return "{" + i.Number + "," + Str(i.Label) + ",next=" + (i.Next == null ? "null" : i.Next.Number.ToString()) + "}";
    }

    static string Join<T>(IEnumerable<T> items, Func<T, string> f)
    {
        if (items == null) return "null";
        var parts = new List<string>();
        foreach (var i in items) parts.Add(f(i));
        return "[" + string.Join(",", parts) + "]";
    }

    static string Thing(object o)
    {
        if (o == null) return "null";
        if (o is ProbeItem) return Item((ProbeItem)o);
        if (o is string) return Str((string)o);
        if (o is float) return "float:" + F((float)o);
        return o.GetType().Name + ":" + Convert.ToString(o, CultureInfo.InvariantCulture);
    }

    // One line per member; the kit's tests hold the same lines.
    public static string Probe(Probe p)
    {
        var o = new StringBuilder();
        o.Append("B=" + B(p.B) + "\n");
        o.Append("U8=" + p.U8 + "\n");
        o.Append("S8=" + p.S8 + "\n");
        o.Append("C=" + (int)p.C + "\n");
        o.Append("I16=" + p.I16 + "\n");
        o.Append("U16=" + p.U16 + "\n");
        o.Append("I32=" + p.I32 + "\n");
        o.Append("U32=" + p.U32 + "\n");
        o.Append("I64=" + p.I64 + "\n");
        o.Append("U64=" + p.U64 + "\n");
        o.Append("F=" + F(p.F) + "\n");
        o.Append("D=" + p.D.ToString("R", CultureInfo.InvariantCulture) + "\n");
        o.Append("M=" + p.M.ToString(CultureInfo.InvariantCulture) + "\n");
        o.Append("T=" + p.T.Ticks + "\n");
        o.Append("When=" + p.When.Ticks + "," + p.When.Kind + "\n");
        o.Append("Text=" + Str(p.Text) + "\n");
        o.Append("Shared=" + Str(p.Shared) + "\n");
        o.Append("Again=" + Str(p.Again) + ",same=" + B(object.ReferenceEquals(p.Shared, p.Again)) + "\n");
        o.Append("Missing=" + Str(p.Missing) + "\n");
        o.Append("Ints=" + Join(p.Ints, x => x.ToString()) + "\n");
        o.Append("Doubles=" + Join(p.Doubles, x => x.ToString("R", CultureInfo.InvariantCulture)) + "\n");
        o.Append("Bytes=" + Join(p.Bytes, x => x.ToString()) + "\n");
        o.Append("Chars=" + Join(p.Chars, x => ((int)x).ToString()) + "\n");
        o.Append("Words=" + Join(p.Words, Str) + "\n");
        o.Append("Things=" + Join(p.Things, Thing) + "\n");
        int present = 0;
        if (p.Items != null) foreach (var i in p.Items) if (i != null) ++present;
        o.Append("Items=" + (p.Items == null ? "null" : p.Items.Length + ",present=" + present + "," + Item(p.Items[0]) + "," + Item(p.Items[p.Items.Length - 1])) + "\n");
        o.Append("IntList=" + Join(p.IntList, x => x.ToString()) + "\n");
        o.Append("StringList=" + Join(p.StringList, Str) + "\n");
        o.Append("ItemList=" + Join(p.ItemList, Item) + "\n");
        o.Append("Grid=" + (p.Grid == null ? "null" : p.Grid.GetLength(0) + "x" + p.Grid.GetLength(1) + ":" + Join(Flat(p.Grid), x => x.ToString())) + "\n");
        o.Append("Jagged=" + Join(p.Jagged, a => Join(a, x => x.ToString())) + "\n");
        o.Append("Point=" + F(p.Point.X) + "," + F(p.Point.Y) + "\n");
        o.Append("Self=" + B(object.ReferenceEquals(p.Self, p)) + "\n");
        o.Append("Cycle=" + B(p.Items != null && p.Items[0] != null && p.Items[0].Next != null && object.ReferenceEquals(p.Items[0].Next.Next, p.Items[0])) + "\n");
        return o.ToString();
    }

    static IEnumerable<int> Flat(int[,] g)
    {
        foreach (int x in g) yield return x;
    }
}
