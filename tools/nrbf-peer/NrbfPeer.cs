// Built twice: as SirenCity.exe (our library name) and as SomeGame.exe, whose files name
// "SomeGame, Version=1.0.0.0, ..." as their library, as another game's build would.
//
// Reference peer for the save file: the real binary formatter of Mono/.NET.
// Writes reference graphs and reads back what our own writer produces,
// printing both as the same compact JSON that `sirencity save show` prints.
//
//   mono NrbfPeer.exe write <profile> <file>   profiles: typical, nulls, shared, empty, named, renamed
//   mono NrbfPeer.exe read <file>               prints the record, or "error: ..." and exit 1
//   mono NrbfPeer.exe profiles                  lists the profiles
//   mono NrbfPeer.exe bench <seconds>           times serialize + deserialize of the save benchmark's record
using System;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable] public class Chapters { public bool isUnlock; public int unlockLevels; }
[Serializable] public class PlayerBike { public bool isUnlock; }
[Serializable] public class PlayerGun { public bool isUnlock; public int Ammo; }
[Serializable] public class Character { public bool isUnlock; }
[Serializable] public class DateAndTime { public int year; public int month; public int day; public int hour; public int minute; public int second; }

[Serializable]
public class GameData
{
    public bool isFirstTime;
    public bool isConsentAccept;
    public bool isUnlimitedAmmo;
    public int coins;
    public Chapters[] chapters;
    public int continuesDaysPlaying;
    public PlayerBike[] Bikes;
    public PlayerGun[] Guns;
    public DateAndTime oldDate;
    public Character[] character;
}

// Puts another program's library name in the file, as a game built under a different assembly would.
sealed class RenameBinder : SerializationBinder
{
    public string Library;
    public override Type BindToType(string assemblyName, string typeName) { return Type.GetType(typeName); }
    public override void BindToName(Type t, out string assemblyName, out string typeName)
    {
        assemblyName = Library; typeName = t.FullName;
    }
}

// Reads any library name back onto our own classes.
sealed class AnyLibraryBinder : SerializationBinder
{
    public override Type BindToType(string assemblyName, string typeName)
    {
        return typeof(GameData).Assembly.GetType(typeName, true);
    }
}

static class Peer
{
    static Chapters Ch(bool u, int l) { return new Chapters { isUnlock = u, unlockLevels = l }; }
    static PlayerBike Bk(bool u) { return new PlayerBike { isUnlock = u }; }
    static PlayerGun Gn(bool u, int a) { return new PlayerGun { isUnlock = u, Ammo = a }; }
    static Character Cr(bool u) { return new Character { isUnlock = u }; }

    static GameData Typical()
    {
        return new GameData {
            isFirstTime = false, isConsentAccept = true, isUnlimitedAmmo = false, coins = 12345,
            chapters = new[] { Ch(true, 7), Ch(false, 1) },
            continuesDaysPlaying = 3,
            Bikes = new[] { Bk(true), Bk(false), Bk(true), Bk(false), Bk(false) },
            Guns = new[] { Gn(true, 120), Gn(false, 60), Gn(true, -1), Gn(false, 2147483647) },
            oldDate = new DateAndTime { year = 2026, month = 12, day = 23, hour = 23, minute = 59, second = 58 },
            character = new[] { Cr(true), Cr(false), Cr(false) },
        };
    }

    // The record bench/state times, so the two figures are for the same bytes.
    static GameData BenchRecord()
    {
        var d = new GameData {
            isFirstTime = false, isConsentAccept = true, isUnlimitedAmmo = false, coins = 48250,
            chapters = new[] { Ch(true, 12), Ch(true, 4) }, continuesDaysPlaying = 3,
            Bikes = new PlayerBike[8], Guns = new PlayerGun[6], character = new Character[5],
            oldDate = new DateAndTime { year = 2026, month = 12, day = 22, hour = 19, minute = 41, second = 7 },
        };
        for (int i = 0; i < 8; i++) d.Bikes[i] = Bk(i < 3);
        for (int i = 0; i < 6; i++) d.Guns[i] = Gn(i < 2, 120 + 30 * i);
        for (int i = 0; i < 5; i++) d.character[i] = Cr(i == 0);
        return d;
    }

    // Serialize into memory and deserialize again, as often as fits into the time after a warm-up.
    static void Bench(double seconds)
    {
        var f = new BinaryFormatter();
        var d = BenchRecord();
        Func<long> once = () => {
            var ms = new MemoryStream();
            f.Serialize(ms, d);
            long n = ms.Length;
            ms.Position = 0;
            if (!(f.Deserialize(ms) is GameData)) throw new Exception("round trip lost the record");
            return n;
        };
        var warm = System.Diagnostics.Stopwatch.StartNew();
        while (warm.Elapsed.TotalSeconds < Math.Min(1.0, seconds / 2)) once();
        long rounds = 0, bytes = 0;
        var sw = System.Diagnostics.Stopwatch.StartNew();
        while (sw.Elapsed.TotalSeconds < seconds) { bytes = once(); rounds++; }
        double ns = sw.Elapsed.TotalMilliseconds * 1e6 / rounds;
        Console.WriteLine("formatter: " + ns.ToString("F0", System.Globalization.CultureInfo.InvariantCulture) +
                          " ns per encode + decode, " + bytes + " bytes, " + rounds + " rounds");
    }

    static GameData Profile(string name)
    {
        var d = Typical();
        switch (name) {
        case "typical": return d;
        case "named": return d;      // write it with SomeGame.exe
        case "renamed": return d;    // objects named under another library, member types under ours
        case "nulls":
            // one null, a short run, a long run, a null array and a null object member
            d.chapters = new[] { Ch(true, 3), null };
            d.Bikes = new PlayerBike[] { null, null, null, Bk(true), null };
            d.Guns = null;
            d.oldDate = null;
            d.character = new Character[300];
            d.character[299] = Cr(true);
            return d;
        case "shared":
            var b = Bk(true);
            d.Bikes = new[] { b, b, Bk(false) };
            return d;
        case "empty":
            d.chapters = new Chapters[0]; d.Bikes = new PlayerBike[0];
            d.Guns = new PlayerGun[0]; d.character = new Character[0];
            d.coins = int.MinValue;
            return d;
        }
        throw new ArgumentException("unknown profile " + name);
    }

    static string B(bool v) { return v ? "true" : "false"; }

    static void Arr<T>(StringBuilder s, T[] a, Action<StringBuilder, T> item) where T : class
    {
        if (a == null) { s.Append("null"); return; }
        s.Append('[');
        for (int i = 0; i < a.Length; i++) {
            if (i > 0) s.Append(',');
            if (a[i] == null) s.Append("null"); else item(s, a[i]);
        }
        s.Append(']');
    }

    // Same layout as nlohmann's compact dump: no spaces, members in declared order.
    static string Json(GameData d)
    {
        var s = new StringBuilder();
        s.Append("{\"isFirstTime\":").Append(B(d.isFirstTime));
        s.Append(",\"isConsentAccept\":").Append(B(d.isConsentAccept));
        s.Append(",\"isUnlimitedAmmo\":").Append(B(d.isUnlimitedAmmo));
        s.Append(",\"coins\":").Append(d.coins);
        s.Append(",\"chapters\":");
        Arr(s, d.chapters, (o, c) => o.Append("{\"isUnlock\":").Append(B(c.isUnlock)).Append(",\"unlockLevels\":").Append(c.unlockLevels).Append('}'));
        s.Append(",\"continuesDaysPlaying\":").Append(d.continuesDaysPlaying);
        s.Append(",\"Bikes\":");
        Arr(s, d.Bikes, (o, c) => o.Append("{\"isUnlock\":").Append(B(c.isUnlock)).Append('}'));
        s.Append(",\"Guns\":");
        Arr(s, d.Guns, (o, c) => o.Append("{\"isUnlock\":").Append(B(c.isUnlock)).Append(",\"Ammo\":").Append(c.Ammo).Append('}'));
        s.Append(",\"oldDate\":");
        if (d.oldDate == null) s.Append("null");
        else {
            var t = d.oldDate;
            s.Append("{\"year\":").Append(t.year).Append(",\"month\":").Append(t.month).Append(",\"day\":").Append(t.day)
             .Append(",\"hour\":").Append(t.hour).Append(",\"minute\":").Append(t.minute).Append(",\"second\":").Append(t.second).Append('}');
        }
        s.Append(",\"character\":");
        Arr(s, d.character, (o, c) => o.Append("{\"isUnlock\":").Append(B(c.isUnlock)).Append('}'));
        s.Append('}');
        return s.ToString();
    }

    static int Main(string[] args)
    {
        try {
            if (args.Length == 1 && args[0] == "profiles") {
                Console.WriteLine("typical nulls shared empty named renamed");
                return 0;
            }
            if (args.Length == 2 && args[0] == "bench") {
                Bench(double.Parse(args[1], System.Globalization.CultureInfo.InvariantCulture));
                return 0;
            }
            if (args.Length == 2 && args[0] == "json") {
                Console.WriteLine(Json(Profile(args[1])));
                return 0;
            }
            if (args.Length == 3 && args[0] == "write") {
                var f = new BinaryFormatter();
                if (args[1] == "renamed")
                    f.Binder = new RenameBinder { Library = "SomeGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null" };
                using (var fs = File.Create(args[2])) f.Serialize(fs, Profile(args[1]));
                return 0;
            }
            if (args.Length == 2 && args[0] == "read") {
                var f = new BinaryFormatter { Binder = new AnyLibraryBinder() };
                object o;
                using (var fs = File.OpenRead(args[1])) o = f.Deserialize(fs);
                var d = o as GameData;
                if (d == null) { Console.WriteLine("error: root is " + (o == null ? "null" : o.GetType().FullName)); return 1; }
                Console.WriteLine(Json(d));
                return 0;
            }
        } catch (Exception e) {
            Console.WriteLine("error: " + e.GetType().Name + ": " + e.Message);
            return 1;
        }
        Console.Error.WriteLine("usage: NrbfPeer.exe write <profile> <file> | read <file> | json <profile> | profiles | bench <seconds>");
        return 2;
    }
}
